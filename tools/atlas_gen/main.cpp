// Writes the tile atlas and the icon that the resource script compiles into
// the program. Run it after changing a shape rule and commit both files.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "resource_files.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (out) return true;
    std::cerr << "error: " << path.string() << ": cannot be written\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kelvarin-atlas-gen RESOURCE_DIR\n"
                     "writes RESOURCE_DIR/kelvarin.bmp and RESOURCE_DIR/kelvarin.ico\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    namespace res = kelvarin::resources;
    const bool written = WriteFile(dir / "kelvarin.bmp", res::AtlasBitmapFile()) &&
                         WriteFile(dir / "kelvarin.ico", res::IconFile());
    return written ? 0 : 1;
}
