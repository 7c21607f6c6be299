/*
 * Opens fonts on demand, one per pixel size and weight, and turns text into surfaces, textures and
 * sizes. Each text first passes through Drawn(), so measuring and drawing work on the same
 * shortened string. Render() goes to the texture cache before it rasterises through
 * RenderSurface(), which Measure() shares for wrapped or multi-line text.
 */
#include "engine/render/FontCache.h"

#include "engine/LogStream.h"

#include <algorithm>

namespace Engine {

FontCache::FontCache() {
    _ready = TTF_Init() == 0;
}

FontCache::~FontCache() {
    // The fonts must close while SDL_ttf is still running, so the map is emptied before TTF_Quit.
    _fonts.clear();
    if (_ready) TTF_Quit();
}

TTF_Font* FontCache::Font(int pixelSize, bool bold) {
    // Clamping before the key is built makes out-of-range sizes share an entry: 0 and -5 both use
    // size 1.
    pixelSize = std::clamp(pixelSize, 1, 1000);
    auto key = std::make_pair(pixelSize, bold);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second.get();
    FontPtr font(_ready ? TTF_OpenFont(bold ? BoldFont : RegularFont, pixelSize) : nullptr);
    if (!font && !_reported) {
        _reported = true;
        LogStream::Error(std::string("Cannot open the font ") + (bold ? BoldFont : RegularFont) + ": " +
                         TTF_GetError());
    }
    // The pointer is taken before the move; the map then owns the font. A failed open is not
    // stored, so the next call tries again, though only the first failure is logged.
    TTF_Font* raw = font.get();
    if (font) _fonts.emplace(key, std::move(font));
    return raw;
}

std::string FontCache::Drawn(const std::string& text) {
    if (text.size() <= MaxDrawnBytes) return text;
    size_t cut = MaxDrawnBytes;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If byte 2048 is the second of a
    // two-byte character, the cut moves to 2047 and drops that character whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

SurfacePtr FontCache::RenderSurface(const std::string& whole, int pixelSize, bool bold, int wrapWidth,
                                    HorizontalAlign align) {
    const std::string text = Drawn(whole);
    TTF_Font* font = Font(pixelSize, bold);
    if (!font || text.empty()) return nullptr;
    // Alignment is state kept on the shared font, so it is set before each rendering.
    TTF_SetFontWrappedAlign(font, align == HorizontalAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == HorizontalAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                     : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Color white{255, 255, 255, 255};
    return SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                     static_cast<Uint32>(std::max(0, wrapWidth))));
}

const CachedTexture* FontCache::Render(TextureCache& cache, const std::string& whole, int pixelSize,
                                       bool bold, int wrapWidth, HorizontalAlign align) {
    if (whole.empty()) return nullptr;
    const std::string text = Drawn(whole);
    std::string key = "text:" + std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) +
                      ":" + std::to_string(static_cast<int>(align)) + ":" + text;
    bool known = false;
    // `known` decides rather than the pointer, so an entry found as null is returned without
    // rasterising again.
    if (const CachedTexture* t = cache.Find(key, &known); known) return t;
    return cache.Put(key, RenderSurface(text, pixelSize, bold, wrapWidth, align));
}

Vector2 FontCache::Measure(const std::string& whole, int pixelSize, bool bold, int wrapWidth) {
    const std::string text = Drawn(whole);
    // Empty text still takes up one line's height, with no width.
    if (text.empty()) return {0, static_cast<float>(LineHeight(pixelSize, bold))};
    // A single unwrapped line is measured from font metrics, without rasterising it.
    if (wrapWidth <= 0 && text.find('\n') == std::string::npos)
        return {static_cast<float>(LineWidth(text, pixelSize, bold)),
                static_cast<float>(LineHeight(pixelSize, bold))};
    SurfacePtr s = RenderSurface(text, pixelSize, bold, wrapWidth, HorizontalAlign::Left);
    return s ? Vector2{static_cast<float>(s->w), static_cast<float>(s->h)} : Vector2{};
}

int FontCache::LineWidth(const std::string& whole, int pixelSize, bool bold) {
    const std::string text = Drawn(whole);
    TTF_Font* font = Font(pixelSize, bold);
    int w = 0, h = 0;
    if (font && !text.empty()) TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

int FontCache::LineHeight(int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold);
    return font ? TTF_FontHeight(font) : 0;
}

} // namespace Engine
