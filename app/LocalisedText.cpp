/*
 * Picks a font size for the chosen language and shrinks text that overflows its box. SetText takes
 * the size from the size map; Draw converts it to pixels, asks FittedPixels for one that fits and
 * draws with that. A language change therefore alters the size only at the next SetText.
 */
#include "app/LocalisedText.h"

#include "app/LocalisationController.h"

#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

namespace Quarnix::Localisation::LocalisedText {

LocalisationLanguageType LocalisedText::CurrentLanguage() {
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
    // The box is compared in whole pixels, so small changes that round alike reuse the last
    // answer.
    if (_fitting.Text == GetText() && _fitting.Pixels == pixels && _fitting.Bold == Bold &&
        _fitting.Wrap == Wrap && _fitting.BoxWidth == width && _fitting.BoxHeight == height)
        return _fitting.Fitted;
    auto fits = [&](int px) {
        // At least 1, because 0 is the value passed for text that does not wrap.
        Engine::Vector2 size = fonts.Measure(GetText(), px, Bold, Wrap ? std::max(1, width) : 0);
        if (size.x > boxWidth + 1) return false;
        // One line may stand taller than a slim box (the box places it); more lines must fit in.
        int line = fonts.LineHeight(px, Bold);
        return size.y <= static_cast<float>(line) * 1.5f || size.y <= boxHeight + 1;
    };
    int fitted = pixels;
    const int smallest =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * MinimumScale)));
    // Shrinks by about six per cent a step and by at least one pixel, so it ends: from 40 the
    // tries are 40, 37, 34, 31 and so on. The floor, here 20, is taken without measuring.
    while (fitted > smallest && !fits(fitted))
        fitted =
            std::max(smallest, std::min(fitted - 1, static_cast<int>(static_cast<float>(fitted) * 0.94f)));
    _fitting = {GetText(), pixels, Bold, Wrap, width, height, fitted};
    return fitted;
}

void LocalisedText::Draw(Engine::DrawContext& context, const Engine::Rect& rect) {
    const float size = FontSize;
    const int pixels = std::max(1, static_cast<int>(std::lround(size * context.Scale)));
    const int fitted = GetText().empty() || !context.Resources
                           ? pixels
                           : FittedPixels(context.Resources->Fonts, pixels, rect.Width * context.Scale,
                                          rect.Height * context.Scale);
    if (fitted == pixels) {
        Text::Draw(context, rect);
        return;
    }
    // Back from pixels to units: 34 pixels at scale 2 give 17. The size is restored after drawing,
    // or the next frame would start shrinking from the reduced one.
    FontSize = static_cast<float>(fitted) / context.Scale;
    Text::Draw(context, rect);
    FontSize = size;
}

} // namespace Quarnix::Localisation::LocalisedText
