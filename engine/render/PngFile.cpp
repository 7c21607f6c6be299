/*
 * Saves a surface as PNG through a C stream and reports the first failure among opening, encoding,
 * flushing and closing.
 */
#include "engine/render/PngFile.h"

#include <SDL2/SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Engine {

bool WritePng(SDL_Surface& surface, const std::filesystem::path& file, std::string& error) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        error = "cannot write " + file.string() + " (" + std::strerror(errno) + ")";
        return false;
    }
    // SDL_FALSE leaves the stream open when SDL_image frees the RWops, so it can still be flushed
    // and closed here.
    SDL_RWops* rw = SDL_RWFromFP(out, SDL_FALSE);
    bool written = rw && IMG_SavePNG_RW(&surface, rw, 1) == 0;
    std::string why = written ? "" : SDL_GetError();
    if (written && (std::fflush(out) != 0 || std::ferror(out))) {
        written = false;
        why = std::strerror(errno);
    }
    // Closing happens on failure too, but an earlier reason is kept.
    if (std::fclose(out) != 0 && written) {
        written = false;
        why = std::strerror(errno);
    }
    if (!written) {
        error = "cannot write " + file.string() + " (" + why + ")";
        return false;
    }
    return true;
}

} // namespace Engine
