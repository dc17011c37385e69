#include "png_writer.h"

#include <png.h>

namespace kelvarin::cli {

static_assert(sizeof(Rgb) == 3, "pixels are handed to libpng as packed RGB bytes");

bool WritePng(const std::string& path, const RgbImage& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    const bool written = png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(),
                                                 image.width * 3, nullptr) != 0;
    if (!written) error = png.message;
    png_image_free(&png);
    return written;
}

}  // namespace kelvarin::cli
