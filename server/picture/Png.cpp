/*
 * Draws filled rectangles into an RGB picture and encodes it as a PNG in memory. EncodePng lays
 * the rows out behind filter bytes, deflates them and wraps the parts with Chunk, which relies on
 * PutU32 for the big-endian numbers PNG needs.
 */
#include "server/picture/Png.h"

#include <zlib.h>

#include <algorithm>

namespace Zolt::Server {

// Clips to the picture, so parts outside it are skipped: x = -2 with w = 5 paints columns 0 to 2.
// The colour is 0xRRGGBB.
void RgbImage::Fill(int x, int y, int w, int h, std::uint32_t rgb) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(Width, x + w), y1 = std::min(Height, y + h);
    for (int row = y0; row < y1; ++row)
        for (int col = x0; col < x1; ++col) {
            auto* p = &Pixels[(static_cast<std::size_t>(row) * Width + col) * 3];
            p[0] = static_cast<std::uint8_t>(rgb >> 16);
            p[1] = static_cast<std::uint8_t>(rgb >> 8);
            p[2] = static_cast<std::uint8_t>(rgb);
        }
}

namespace {

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The length counts the data alone, while the CRC covers type and data. The type must have four
// characters.
void Chunk(std::string& out, const char* type, const std::string& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    PutU32(out, static_cast<std::uint32_t>(
                    crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

} // namespace

std::string EncodePng(const RgbImage& image) {
    std::string raw;
    raw.reserve(static_cast<std::size_t>(image.Height) * (image.Width * 3 + 1));
    for (int row = 0; row < image.Height; ++row) {
        raw.push_back('\0'); // no filter
        auto begin = image.Pixels.begin() + static_cast<std::ptrdiff_t>(row) * image.Width * 3;
        raw.append(begin, begin + image.Width * 3);
    }
    // compress2 needs room for the worst case and then stores the real length in size.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string deflated(size, '\0');
    compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 6);
    deflated.resize(size);

    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutU32(header, static_cast<std::uint32_t>(image.Width));
    PutU32(header, static_cast<std::uint32_t>(image.Height));
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", deflated);
    Chunk(out, "IEND", "");
    return out;
}

} // namespace Zolt::Server
