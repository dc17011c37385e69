#pragma once

#include <optional>
#include <string>

namespace kelvarin::web {

// The files the page has opened, kept in the module's memory under their
// names. The game reads a puzzle file through the C library by its path,
// as it does from a disk; here the C library's open, read, seek and close
// of a file reach these, and the module carries no file system besides.
// A name opens as written, with no folders: the page keeps plain names.
std::optional<std::string> KeptFile(const std::string& name);
void KeepFile(const std::string& name, std::string bytes);
void ForgetFile(const std::string& name);

}  // namespace kelvarin::web
