#include "app/LocalisedTextWithRTLSupport.h"

#include "app/rtl/RTL.h"

#include "engine/render/RectTransform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

#include <cmath>

namespace Gorvane::Components {

using Quarnix::Localisation::LocalisationLanguageType;
using RTLService::RTL;

namespace {

int Pixels(float units, float scale) {
    return static_cast<int>(std::lround(units * scale));
}

/// Whether the text holds a letter written right to left; a text of digits, Latin letters or
/// symbols (an arrow glyph, "3 Min") is shown as given, so that no arrow or bracket turns round.
bool HasRightToLeftLetter(const std::string& text) {
    // Hebrew and Arabic letters are two-byte sequences from 0xD6 0x90 up to 0xDF 0xBF (U+0590..U+07FF);
    // the presentation forms are three-byte sequences from 0xEF 0xAC (U+FB1D..U+FEFC).
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        auto b = static_cast<unsigned char>(text[i]), n = static_cast<unsigned char>(text[i + 1]);
        if ((b == 0xD6 && n >= 0x90) || (b >= 0xD7 && b <= 0xDF)) return true;
        if (b == 0xEF && n >= 0xAC && n <= 0xBB) return true;
    }
    return false;
}

} // namespace

std::string LocalisedTextWithRTLSupport::Convert(const std::string& value, int widthPixels, int fontPixels,
                                                 Engine::FontCache* fonts) {
    _widthPixels = widthPixels;
    _fontPixels = fontPixels;
    _bold = Bold;
    if (_disableWrapping || !Wrap || !fonts || widthPixels <= 0)
        return RTL::Convert(value, RTL::NumberFormat::Context, false);
    return RTL::ConvertWordWrap(value, static_cast<float>(widthPixels), *fonts, fontPixels,
                                Bold ? RTL::FontStyle::Bold : RTL::FontStyle::Normal,
                                RTL::NumberFormat::Context, false);
}

std::string LocalisedTextWithRTLSupport::VisualOrder(const std::string& logical) const {
    return _converted ? RTL::Convert(logical, RTL::NumberFormat::Context, false) : logical;
}

void LocalisedTextWithRTLSupport::SetText(std::string value) {
    _source = value;
    // The letters first: a text with none needs no language, so a label made before start-up (the
    // splash) does not make the localisation controller early.
    _converted = HasRightToLeftLetter(value) && CurrentLanguage() == LocalisationLanguageType::Hebrew;
    if (_converted) {
        float scale = Engine::Screen::ScaleFactor();
        Engine::RectTransform* rect = GetRectTransform();
        int width = rect ? Pixels(rect->CanvasRect().Width, scale) : 0;
        Engine::RenderSystem* renderer = Engine::RenderSystem::Current();
        value = Convert(value, width, std::max(1, Pixels(GetFontSize(), scale)),
                        renderer ? &renderer->Resources().Fonts : nullptr);
    }
    LocalisedText::SetText(std::move(value));
}

void LocalisedTextWithRTLSupport::Draw(Engine::DrawContext& context, const Engine::Rect& rect) {
    if (!_converted) {
        LocalisedText::Draw(context, rect);
        return;
    }
    int width = Pixels(rect.Width, context.Scale);
    int font = std::max(1, Pixels(FontSize, context.Scale));
    if (!_disableWrapping && Wrap && (width != _widthPixels || font != _fontPixels || Bold != _bold))
        Text::SetText(Convert(_source, width, font, &context.Resources->Fonts));
    // The lines are broken already; breaking them again would undo their visual order.
    bool wrap = Wrap;
    Wrap = false;
    LocalisedText::Draw(context, rect);
    Wrap = wrap;
}

} // namespace Gorvane::Components
