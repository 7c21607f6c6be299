#pragma once

#include "engine/render/Sdl.h"

#include <filesystem>
#include <string>

namespace Engine {

/// Writes `surface` as a PNG file (with its alpha when it has one). A full disk shows only when the
/// last bytes are flushed, so the file is written through a stream that is checked to the end.
/// Returns false with a one-line reason in `error`.
bool WritePng(SDL_Surface& surface, const std::filesystem::path& file, std::string& error);

} // namespace Engine
