#pragma once

#include <string>

#include "render/raster.h"

namespace kelvarin::cli {

// Writes the picture as an 8-bit RGB PNG file. On failure answers false and
// puts the reason in error.
bool WritePng(const std::string& path, const RgbImage& image, std::string& error);

}  // namespace kelvarin::cli
