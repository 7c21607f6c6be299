/*
 * Picks a font size by language, then shrinks or cuts the text at draw time to suit its box.
 * SetText fixes the nominal size; Draw converts it to pixels, asks FittedPixels for a size that
 * fits and, for a single elided line, asks ElidedText for a shortened string. Both answers are
 * cached with the inputs they depend on. Draw changes the text and FontSize only for the base call
 * and restores them afterwards.
 */
#include "app/LocalisedText.h"

#include "app/LocalisationController.h"

#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

namespace Quarnix::Localisation::LocalisedText {

LocalisationLanguageType LocalisedText::CurrentLanguage() {
    // The first read may create and save the default choice, so this call can touch storage.
    return LocalisationController::Instance()->GetLocalisationData().LanguageType;
}

float LocalisedText::GetFontSize() const {
    if (_sizeMap.KeyValuePairs.empty()) return FontSize;
    LocalisationLanguageType language = CurrentLanguage();
    for (const SizeKeyValuePair& pair : _sizeMap.KeyValuePairs)
        if (pair.LanguageType == language) return static_cast<float>(pair.Size);
    return static_cast<float>(_sizeMap.DefaultSize);
}

void LocalisedText::SetText(std::string value) {
    FontSize = GetFontSize();
    Text::SetText(std::move(value));
}

int LocalisedText::FittedPixels(Engine::FontCache& fonts, int pixels, float boxWidth, float boxHeight) {
    const int width = static_cast<int>(std::lround(boxWidth)),
              height = static_cast<int>(std::lround(boxHeight));
    // The box is compared in whole pixels, so a change that rounds to the same size reuses the
    // answer.
    if (_fitting.Text == GetText() && _fitting.Pixels == pixels && _fitting.Bold == Bold &&
        _fitting.Wrap == Wrap && _fitting.BoxWidth == width && _fitting.BoxHeight == height)
        return _fitting.Fitted;
    auto fits = [&](int px) {
        Engine::Vector2 size = fonts.Measure(GetText(), px, Bold, Wrap ? std::max(1, width) : 0);
        if (size.x > boxWidth + 1) return false;
        // One line may stand taller than a slim box (the box places it); more lines must fit in.
        int line = fonts.LineHeight(px, Bold);
        // With a line height of 30, up to 45 counts as one line; two lines at 60 need a box at
        // least 59 high.
        return size.y <= static_cast<float>(line) * 1.5f || size.y <= boxHeight + 1;
    };
    int fitted = pixels;
    const int smallest =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * MinimumScale)));
    // From 40 pixels the sizes tried are 40, 37, 34, 31 and so on; the floor of 20 is returned
    // unmeasured.
    while (fitted > smallest && !fits(fitted))
        fitted =
            std::max(smallest, std::min(fitted - 1, static_cast<int>(static_cast<float>(fitted) * 0.94f)));
    _fitting = {GetText(), pixels, Bold, Wrap, width, height, fitted};
    return fitted;
}

const std::string& LocalisedText::ElidedText(Engine::FontCache& fonts, int pixels, float boxWidth) {
    const int width = static_cast<int>(std::lround(boxWidth));
    if (_elision.Text == GetText() && _elision.Pixels == pixels && _elision.Bold == Bold &&
        _elision.BoxWidth == width)
        return _elision.Shown;
    auto fits = [&](const std::string& line) {
        return fonts.Measure(line, pixels, Bold, 0).x <= boxWidth + 1;
    };
    std::string shown = GetText();
    if (!fits(shown)) {
        constexpr const char* Ellipsis = "\xE2\x80\xA6"; // U+2026
        std::string start = LogicalText();
        // Cuts before measuring, since the whole line has already failed. If nothing fits, the
        // ellipsis stands alone.
        do {
            // Drop one whole character (a UTF-8 lead byte and its continuation bytes).
            while (!start.empty() && (static_cast<unsigned char>(start.back()) & 0xc0) == 0x80)
                start.pop_back();
            if (!start.empty()) start.pop_back();
        } while (!start.empty() && !fits(VisualOrder(start + Ellipsis)));
        shown = VisualOrder(start + Ellipsis);
    }
    _elision = {GetText(), pixels, Bold, width, std::move(shown)};
    return _elision.Shown;
}

void LocalisedText::Draw(Engine::DrawContext& context, const Engine::Rect& rect) {
    const float size = FontSize;
    const int pixels = std::max(1, static_cast<int>(std::lround(size * context.Scale)));
    const int fitted = GetText().empty() || !context.Resources
                           ? pixels
                           : FittedPixels(context.Resources->Fonts, pixels, rect.Width * context.Scale,
                                          rect.Height * context.Scale);
    // A single line still too wide is drawn cut; the text is given back whole afterwards.
    std::string whole;
    if (Elide && !Wrap && !GetText().empty() && context.Resources) {
        const std::string& shown = ElidedText(context.Resources->Fonts, fitted, rect.Width * context.Scale);
        if (shown != GetText()) {
            whole = GetText();
            // The base setter is named so that overrides neither reset the size nor take the cut
            // string as their source.
            Text::SetText(shown);
        }
    }
    if (fitted == pixels) {
        Text::Draw(context, rect);
    } else {
        // At scale 2, a fitted 34 pixels becomes size 17. Without the restore below, the next draw
        // would start from the reduced size.
        FontSize = static_cast<float>(fitted) / context.Scale;
        Text::Draw(context, rect);
        FontSize = size;
    }
    if (!whole.empty()) Text::SetText(std::move(whole));
}

} // namespace Quarnix::Localisation::LocalisedText
