// atlas_pack: packs separate pictures into one atlas, a PNG and a JSON index of named rectangles.
//   atlas_pack [--padding N] [--max-width N] OUT.png PICTURE...
// Each sprite is named after its picture's file name without extension.
#include "tools/atlas/AtlasPacker.h"

#include <SDL2/SDL_image.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

// Returns the exit status 2, so that main can print the reason and leave in one statement. A
// failure while packing gives 1 instead.
int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "atlas_pack: %s\nusage: atlas_pack [--padding N] [--max-width N] OUT.png PICTURE...\n",
                 why.c_str());
    return 2;
}

// `std::stoi` stops at the first character it can't use, so the count of characters read must
// match the whole text: "12px" reads 2 of 4 and is refused. Empty or out-of-range text makes it
// throw, which also ends as false. `value` may have changed even when the answer is false.
bool ReadNumber(const char* text, int& value) {
    try {
        size_t used = 0;
        value = std::stoi(text, &used);
        return used == std::string(text).size() && value >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

int main(int argc, char** argv) {
    int padding = 2, maxWidth = 2048;
    std::vector<std::filesystem::path> files;
    std::filesystem::path out;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--padding" || arg == "--max-width") {
            if (i + 1 >= argc) return Usage(arg + " needs a number");
            int& target = arg == "--padding" ? padding : maxWidth;
            // `++i` steps over the number, so the loop doesn't take it for a file, and `argv[i]`
            // in the message is then the refused text.
            if (!ReadNumber(argv[++i], target)) return Usage(arg + " needs a whole number, not " + argv[i]);
        } else if (arg.starts_with("--")) {
            return Usage("unknown option " + arg);
        } else if (out.empty()) {
            // The first bare argument is the output and later ones are pictures; options may stand
            // anywhere among them.
            out = arg;
        } else {
            files.emplace_back(arg);
        }
    }
    if (out.empty() || files.empty()) return Usage("name the atlas picture and at least one picture");
    // The comparison is case-sensitive: "atlas.PNG" is refused.
    if (out.extension() != ".png") return Usage("the atlas picture must be a .png file: " + out.string());
    IMG_Init(IMG_INIT_PNG);
    try {
        using namespace Zolt::Tools::Atlas;
        // `atlas` lives inside the try block, so it is destroyed before either call of `IMG_Quit`.
        PackedAtlas atlas = PackAtlas(ReadPictures(files), padding, maxWidth);
        std::filesystem::path index = WriteAtlas(atlas, out);
        std::printf("wrote %s (%d x %d) and %s: %zu sprites\n", out.string().c_str(), atlas.Index.Width,
                    atlas.Index.Height, index.string().c_str(), atlas.Index.Sprites.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "atlas_pack: %s\n", e.what());
        IMG_Quit();
        return 1;
    }
    IMG_Quit();
    return 0;
}
