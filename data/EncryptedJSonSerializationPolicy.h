#pragma once

#include "data/JSonSerializer.h"
#include "data/SerializationPolicy.h"

#include <string>

namespace Quarnix::Data::Serialization {

/// The JSON text encrypted with the pass phrase `Key` (`CryptUtils`), stored as one Base64 line.
class EncryptedJSonSerializationPolicy : public SerializationPolicy {
public:
    /// The pass phrase; start-up sets it from the deployment setting "EncryptionPassPhrase".
    static std::string Key;

    std::string FileExtention() const override { return "json"; }

    template <class T> void Store(const T& item, std::ostream& stream) {
        WriteAll(stream, Encrypt(JSonSerializer::Serialize(item)));
    }
    /// A wrong pass phrase or a damaged text raises `Quarnix::Utils::CryptographicError`
    /// (or `FormatError` for a text that is not Base64, `ArgumentNullError` for an empty one).
    template <class T> std::unique_ptr<T> Restore(std::istream& stream) {
        return JSonSerializer::Deserialize<T>(Decrypt(ReadAll(stream)));
    }

private:
    static std::string Encrypt(const std::string& json);
    static std::string Decrypt(const std::string& text);
};

} // namespace Quarnix::Data::Serialization
