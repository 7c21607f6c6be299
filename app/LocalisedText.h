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
class LocalisedText : public Engine::Text {
public:
    void SetText(std::string value) override;

    /// With no pairs the current size; else the size of the first pair for the chosen language,
    /// or `DefaultSize` when none is listed for it.
    float GetFontSize() const;

    const SizeMap& GetSizeMap() const { return _sizeMap; }
    void SetSizeMap(SizeMap sizeMap) { _sizeMap = std::move(sizeMap); }

    /// The language the texts are shown in (the stored choice).
    static LocalisationLanguageType CurrentLanguage();

private:
    SizeMap _sizeMap;
};

} // namespace Quarnix::Localisation::LocalisedText
