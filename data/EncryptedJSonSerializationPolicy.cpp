/*
 * Both directions use the one static Key, so it has to hold the same pass phrase when reading as
 * it held when writing.
 */
#include "data/EncryptedJSonSerializationPolicy.h"

#include "data/CryptUtils.h"

namespace Quarnix::Data::Serialization {

std::string EncryptedJSonSerializationPolicy::Key;

std::string EncryptedJSonSerializationPolicy::Encrypt(const std::string& json) {
    return Utils::CryptUtils::EncryptStringAES(json, Key);
}

std::string EncryptedJSonSerializationPolicy::Decrypt(const std::string& text) {
    return Utils::CryptUtils::DecryptStringAES(text, Key);
}

} // namespace Quarnix::Data::Serialization
