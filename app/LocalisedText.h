#pragma once

#include "app/LocalisationData.h"
#include "engine/render/Text.h"

#include <string>
#include <vector>

namespace Quarnix::Localisation::LocalisedText {

/// The font size a text takes in one language.
struct SizeKeyValuePair {
    int Size = 0;
    LocalisationLanguageType LanguageType = LocalisationLanguageType::English;
};

/// Per-widget font sizes by language; a language that is not listed takes `DefaultSize`.
struct SizeMap {
    int DefaultSize = 0;
    std::vector<SizeKeyValuePair> KeyValuePairs;
};

/// A text whose font size follows the chosen language: setting the text first sets the size.
/// Texts differ in length from language to language, so a text that would not fit its box (wider,
/// or wrapped onto more lines than it is high) is drawn at the largest smaller size that fits, down
/// to `MinimumScale` of its size; it is never cut, unless it is a single line marked `Elide`.
class LocalisedText : public Engine::Text {
public:
    static constexpr float MinimumScale = 0.5f;
    /// A line that does not wrap (a player's name) and is still too wide at the smallest size is
    /// drawn cut at the box's end, with an ellipsis; the text itself is kept whole.
    bool Elide = false;

    void SetText(std::string value) override;
    void Draw(Engine::DrawContext& context, const Engine::Rect& rect) override;

    /// With no pairs the current size; else the size of the first pair for the chosen language,
    /// or `DefaultSize` when none is listed for it.
    float GetFontSize() const;

    const SizeMap& GetSizeMap() const { return _sizeMap; }
    void SetSizeMap(SizeMap sizeMap) { _sizeMap = std::move(sizeMap); }

    /// The language the texts are shown in (the stored choice).
    static LocalisationLanguageType CurrentLanguage();

    /// The text as it was drawn last: whole, or cut with an ellipsis when it did not fit.
    const std::string& ShownText() const { return _elision.Text == GetText() ? _elision.Shown : GetText(); }

protected:
    /// The text in reading order, which a cut shortens: the text itself here; a text turned for
    /// right-to-left reading gives its source.
    virtual const std::string& LogicalText() const { return GetText(); }
    /// How a shortened logical text is drawn: as it is here; turned for reading where the text is.
    virtual std::string VisualOrder(const std::string& logical) const { return logical; }

private:
    /// The pixel size the text is drawn at in a box of `boxWidth` × `boxHeight` pixels.
    int FittedPixels(Engine::FontCache& fonts, int pixels, float boxWidth, float boxHeight);
    /// The text as drawn at `pixels` in a box `boxWidth` pixels wide: whole when it fits, else the
    /// longest start of its reading order that fits with an ellipsis after it (for a right-to-left
    /// text: its first letters on the right, the ellipsis at the left, where its reading ends).
    const std::string& ElidedText(Engine::FontCache& fonts, int pixels, float boxWidth);

    SizeMap _sizeMap;
    // What the last fitting was for and its answer, so that a still text is measured once.
    struct Fitting {
        std::string Text;
        int Pixels = 0;
        bool Bold = false;
        bool Wrap = false;
        int BoxWidth = 0, BoxHeight = 0;
        int Fitted = 0;
    } _fitting;
    struct Elision {
        std::string Text;
        int Pixels = 0;
        bool Bold = false;
        int BoxWidth = 0;
        std::string Shown;
    } _elision;
};

} // namespace Quarnix::Localisation::LocalisedText
