#pragma once

#include <string>

#include "render/raster.h"

namespace kelvarin::cli {

// Writes the picture as an 8-bit RGB PNG file. A file at the path is
// replaced only once the whole picture is written; a device or a pipe is
// written in place. On failure answers false, puts the system's reason in
// error and leaves what was at the path.
bool WritePng(const std::string& path, const RgbImage& image, std::string& error);

}  // namespace kelvarin::cli
