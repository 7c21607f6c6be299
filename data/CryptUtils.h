#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quarnix::Utils {

/// A required argument was empty. `ParamName` names it ("plainText", "cipherText", "sharedSecret").
class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(const std::string& paramName)
        : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"),
          _paramName(paramName) {}
    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

/// Encryption or decryption failed: a wrong pass phrase, a damaged or truncated text.
class CryptographicError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Pass-phrase encryption of texts: AES-256-CBC with PKCS#7 padding, the key derived with
/// PBKDF2-HMAC-SHA1 (1000 iterations) from the pass phrase and the salt. The result is the
/// Base64 text of: the vector's length as a 4-byte little-endian integer (16), a fresh random
/// 16-byte initialisation vector, then the ciphertext of the UTF-8 text.
class CryptUtils {
public:
    static constexpr int Iterations = 1000;
    static constexpr int KeySize = 32;
    static constexpr int BlockSize = 16;

    static std::string EncryptStringAES(const std::string& plainText, const std::string& sharedSecret);
    static std::string DecryptStringAES(const std::string& cipherText, const std::string& sharedSecret);

    /// The salt, the ASCII bytes of the setting "EncryptionSalt" of the deployment settings,
    /// read when it is first needed.
    static const std::string& Salt();
    /// Replaces the salt (tests, and tools that read files of another installation).
    static void SetSalt(std::string salt);

    /// The 32-byte key for a pass phrase and the current salt.
    static std::vector<std::uint8_t> DeriveKey(const std::string& sharedSecret);

private:
    static std::string _salt;
};

} // namespace Quarnix::Utils
