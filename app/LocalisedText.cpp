#include "app/LocalisedText.h"

#include "app/LocalisationController.h"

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

} // namespace Quarnix::Localisation::LocalisedText
