// make-pictures: draws the widget's three built-in pictures and writes them into a folder.
//
// Regenerate the committed pictures from the repository root with
//
//   cmake --build build/debug --target make-pictures
//   build/debug/tools/make-pictures/make-pictures widget/assets
//
// (any build folder serves). The program draws everything itself (no fonts, no time, no
// randomness), so every run writes the same bytes; a test compares a fresh run with the
// committed files.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/make-pictures/astronaut.h"
#include "tools/make-pictures/encode.h"
#include "tools/make-pictures/face.h"

namespace {

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        WriteFile(folder / "shape_mask.png", pictures::EncodePng(pictures::DrawShapeMask()));
        WriteFile(folder / "face_background.png", pictures::EncodePng(pictures::DrawFaceBackground()));
        WriteFile(folder / "astronaut_animation.gif", pictures::MakeAstronautAnimation());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-pictures: %s\n", error.what());
        return 1;
    }
    return 0;
}
