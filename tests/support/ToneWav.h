#pragma once

#include <cstdint>
#include <filesystem>

namespace ZoltTest {

/// Writes a quiet mono 16-bit PCM WAV of `seconds` (a soft sawtooth) at `rate` samples a second,
/// making its folder first.
void WriteToneWav(const std::filesystem::path& path, float seconds, uint32_t rate = 8000);

} // namespace ZoltTest
