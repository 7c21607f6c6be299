#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Zolt::Server {

/// An RGB picture, rows top to bottom.
struct RgbImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels; ///< Width * Height * 3 bytes

    RgbImage(int width, int height)
        : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height * 3) {}
    void Fill(int x, int y, int w, int h, std::uint32_t rgb);
};

/// The PNG file of the picture (8-bit RGB, deflated).
std::string EncodePng(const RgbImage& image);

} // namespace Zolt::Server
