#pragma once

#include "engine/Math.h"
#include "engine/render/Sdl.h"
#include "engine/render/TextureCache.h"

#include <map>
#include <string>

namespace Engine {

enum class HorizontalAlign { Left, Center, Right };

/// DejaVu Sans and DejaVu Sans Bold at any pixel size, and text rendered into cached textures
/// at the size it is drawn, so it stays sharp.
class FontCache {
public:
    static constexpr const char* RegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// Texts longer than this are drawn and measured cut short (at a whole character): no label
    /// shows more, and the rasteriser's time and memory stay bounded whatever a text holds.
    static constexpr size_t MaxDrawnBytes = 2048;
    /// The part of `text` that is drawn.
    static std::string Drawn(const std::string& text);

    /// The font at `pixelSize`, or nullptr (logged once) when it cannot be opened.
    TTF_Font* Font(int pixelSize, bool bold);
    /// White text in a texture; `wrapWidth` pixels (0: only at line breaks).
    const CachedTexture* Render(TextureCache& cache, const std::string& text, int pixelSize, bool bold,
                                int wrapWidth, HorizontalAlign align);
    /// Pixel size of the text as Render would draw it.
    Vector2 Measure(const std::string& text, int pixelSize, bool bold, int wrapWidth);
    /// Width in pixels of one line of text (no wrapping).
    int LineWidth(const std::string& text, int pixelSize, bool bold);
    int LineHeight(int pixelSize, bool bold);

private:
    SurfacePtr RenderSurface(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                             HorizontalAlign align);

    std::map<std::pair<int, bool>, FontPtr> _fonts;
    bool _ready = false;
    bool _reported = false;
};

} // namespace Engine
