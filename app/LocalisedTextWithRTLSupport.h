#pragma once

#include "app/LocalisedText.h"

#include <string>

namespace Gorvane::Components {

/// A localised text that, while the chosen language is Hebrew, shows its text converted for
/// right-to-left reading: broken into lines that fit the widget (measured with its font at its
/// size) and each line put into visual order, or as one line when wrapping is disabled (by the flag
/// or by the text's `Wrap` being off). Every other
/// language is drawn as given, and so is a text with no right-to-left letter in it (digits, Latin,
/// arrow glyphs). Converted texts keep the widget's alignment (the scene places
/// them) and are reconverted when the widget's drawn width or font size changes.
class LocalisedTextWithRTLSupport : public Quarnix::Localisation::LocalisedText::LocalisedText {
public:
    void SetText(std::string value) override;
    void Draw(Engine::DrawContext& context, const Engine::Rect& rect) override;

    /// The text as it was set, before any conversion.
    const std::string& SourceText() const { return _source; }
    /// Whether the shown text is a right-to-left conversion of the source.
    bool IsConverted() const { return _converted; }

    bool DisableWrapping() const { return _disableWrapping; }
    void SetDisableWrapping(bool disable) { _disableWrapping = disable; }

protected:
    const std::string& LogicalText() const override { return _converted ? _source : GetText(); }
    std::string VisualOrder(const std::string& logical) const override;

private:
    /// The source converted for a line of `widthPixels` at `fontPixels` (0 width: unknown yet).
    std::string Convert(const std::string& value, int widthPixels, int fontPixels, Engine::FontCache* fonts);

    bool _disableWrapping = false;
    std::string _source;
    bool _converted = false;
    int _widthPixels = -1; // what the shown text was wrapped for
    int _fontPixels = -1;
    bool _bold = false;
};

} // namespace Gorvane::Components
