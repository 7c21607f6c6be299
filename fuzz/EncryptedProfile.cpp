// The encrypted user model: the first byte picks the form of the rest. 0: the stored file
// (Base64 of the encrypted JSON), decrypted and loaded; 1: the JSON inside, encrypted with the
// shipped pass phrase first. A model that loads is saved, loaded again and must come back the same.
#include "FuzzSupport.h"
#include "Records.h"

#include "data/CryptUtils.h"
#include "data/EncryptedJSonSerializationPolicy.h"

#include <sstream>

namespace {

using Quarnix::Data::Serialization::EncryptedJSonSerializationPolicy;

std::unique_ptr<Zolt::AppModel> Restore(const std::string& stored) {
    std::istringstream in(stored);
    return EncryptedJSonSerializationPolicy().Restore<Zolt::AppModel>(in);
}

std::string Store(const Zolt::AppModel& model) {
    std::ostringstream out;
    EncryptedJSonSerializationPolicy().Store(model, out);
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ZoltFuzz::UseShippedSettings();
    EncryptedJSonSerializationPolicy::Key =
        Quarnix::Data::DeploymentSettings::GetString("EncryptionPassPhrase");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using Quarnix::Data::Serialization::JSonSerializer;
    if (size == 0) return 0;
    std::string rest = ZoltFuzz::Text(data + 1, size - 1);
    std::unique_ptr<Zolt::AppModel> model;
    try {
        std::string stored = rest;
        if (data[0] & 1) {
            if (rest.empty()) return 0;
            stored =
                Quarnix::Utils::CryptUtils::EncryptStringAES(rest, EncryptedJSonSerializationPolicy::Key);
        }
        model = Restore(stored);
    } catch (const Quarnix::Data::DataException&) {
        return 0;
    } catch (const Quarnix::Utils::CryptographicError&) {
        return 0;
    } catch (const Quarnix::Utils::FormatError&) {
        return 0;
    } catch (const Quarnix::Utils::ArgumentNullError&) {
        return 0;
    }
    if (!model) return 0;
    std::string json = JSonSerializer::Serialize(*model);
    std::string stored = Store(*model);
    std::unique_ptr<Zolt::AppModel> again;
    try {
        again = Restore(stored);
    } catch (const std::exception& e) {
        ZoltFuzz::Finding(e.what(), json, stored);
    }
    if (!again) ZoltFuzz::Finding("the saved model reads back as null", json, stored);
    if (JSonSerializer::Serialize(*again) != json)
        ZoltFuzz::Finding("the reloaded model differs", json, JSonSerializer::Serialize(*again));
    return 0;
}
