#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kelvarin::test {

struct ShellResult {
    int status = -1;  // the exit status, -1 when the command did not exit
    std::string out;  // what the command wrote to its standard output
};

// Runs a shell command line and gathers its standard output; the command
// line itself says where standard error goes.
inline ShellResult RunShell(const std::string& command) {
    ShellResult result;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    std::size_t count;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.out.append(buffer.data(), count);
    }
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The command line that starts the CLI built beside the tests.
inline std::string CliCommand(const std::string& arguments) {
    return std::string(KELVARIN_CLI_PATH) + " " + arguments;
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kelvarin::test
