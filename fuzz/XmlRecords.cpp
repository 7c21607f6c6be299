// The XML form of every record: the first byte picks the record, the rest is the document.
#include "FuzzSupport.h"
#include "Records.h"

#include <iterator>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ZoltFuzz::UseShippedSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string text = ZoltFuzz::Text(data + 1, size - 1);
    using Reader = void (*)(const std::string&);
    static constexpr Reader readers[] = {
        ZoltFuzz::XmlRoundTrip<Zolt::AppModel>,
        ZoltFuzz::XmlRoundTrip<Zolt::Configs::GameConfig>,
        ZoltFuzz::XmlRoundTrip<Zolt::Domain::GameSettings>,
        ZoltFuzz::XmlRoundTrip<Quarnix::Localisation::LocalisationData>,
        ZoltFuzz::XmlRoundTrip<Zolt::Configs::TextsConfig>,
        ZoltFuzz::XmlRoundTrip<Zolt::Domain::UserTournament>,
    };
    readers[data[0] % std::size(readers)](text);
    return 0;
}
