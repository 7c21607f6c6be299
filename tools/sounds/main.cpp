// Generates the game's sound effects and music as WAV files (tools/sounds/make encodes them).
//   sound_synth OUT_DIR [NAME...]   writes OUT_DIR/Effects/*.wav and OUT_DIR/Music/*.wav

#include "Effects.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

namespace Synth {

// Writes 16-bit PCM: a 44-byte header, then the samples, left before right in each frame. Header
// fields and samples go out as they lie in memory, so the host must be little-endian, as the
// format is. With mono set only L is written and R is ignored.
bool WriteWav(const std::string& path, const Stereo& s, bool mono) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const uint16_t channels = mono ? 1 : 2;
    const auto frames = static_cast<uint32_t>(s.Frames());
    // Two bytes per sample: 1000 stereo frames give 1000 * 2 * 2 = 4000 bytes.
    const uint32_t bytes = frames * channels * 2;
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // This size leaves out the 8 bytes up to and including itself: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's header make 36, so 4000 sample bytes give 4036.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(channels);
    u32(Rate);
    u32(Rate * channels * 2);
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    Random dither(99);
    auto sample = [&](float v) {
        // The difference of two uniform draws is triangular noise of at most one 16-bit step,
        // which keeps rounding error from following quiet signals. The clamp comes after the noise
        // is added, so q stays within ±32767 and fits the cast.
        float d = (dither.Uniform(0, 1) - dither.Uniform(0, 1)) / 32768.0f;
        long q = std::lround(std::clamp(v + d, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(q)));
    };
    for (uint32_t i = 0; i < frames; ++i) {
        sample(s.L[i]);
        if (!mono) sample(s.R[i]);
    }
    return static_cast<bool>(out);
}

} // namespace Synth

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sound_synth OUT_DIR [NAME...]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path outDir = argv[1];
    // With no names given the range is empty, and an empty set selects every sound.
    std::set<std::string> wanted(argv + 2, argv + argc);
    auto write = [&](const char* folder, const std::vector<Synth::NamedSound>& sounds) {
        fs::create_directories(outDir / folder);
        for (const auto& s : sounds) {
            if (!wanted.empty() && !wanted.count(s.Name)) continue;
            // The comparison is exact: one differing sample keeps the file in stereo.
            bool mono = s.Sound.L == s.Sound.R;
            fs::path file = outDir / folder / (s.Name + ".wav");
            if (!Synth::WriteWav(file.string(), s.Sound, mono)) {
                std::fprintf(stderr, "sound_synth: cannot write %s\n", file.c_str());
                return false;
            }
            std::printf("%s %.2f s%s\n", file.c_str(), static_cast<double>(s.Sound.Frames()) / Synth::Rate,
                        s.Loop ? " (loop)" : "");
        }
        return true;
    };
    if (!write("Effects", Synth::MakeEffects())) return 1;
    if (!write("Music", Synth::MakeMusic())) return 1;
    return 0;
}
