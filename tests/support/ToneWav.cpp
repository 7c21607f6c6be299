/*
 * Writes a 44-byte WAV header followed by generated samples. Numbers go out in the machine's byte
 * order, which has to be little-endian for this format.
 */
#include "support/ToneWav.h"

#include <fstream>

namespace ZoltTest {

void WriteToneWav(const std::filesystem::path& path, float seconds, uint32_t rate) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    const auto samples = static_cast<uint32_t>(seconds * static_cast<float>(rate));
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // Counts what follows this field: 36 header bytes plus 2 per sample.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // Climbs from 0 to 1170 every 40 samples, which is 200 Hz at a rate of 8000.
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>((i % 40) * 30));
}

} // namespace ZoltTest
