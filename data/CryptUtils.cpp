/*
 * Encrypts and decrypts texts with a pass phrase. Both directions check their arguments, derive
 * the key through `DeriveKey`, and use OpenSSL's cipher context; the text form comes from
 * `Base64`. The initialisation vector travels inside the result, while the salt does not, so
 * decryption needs the same salt as encryption. The salt is shared static state, filled on first
 * use or by `SetSalt`.
 */
#include "data/CryptUtils.h"

#include "data/Base64.h"
#include "data/DeploymentSettings.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <memory>

namespace Quarnix::Utils {

std::string CryptUtils::_salt;

namespace {

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

CipherContext NewContext() {
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CryptographicError("Cannot create a cipher context");
    return ctx;
}

} // namespace

// An empty `_salt` means that it is not loaded yet. It is assigned only after the setting has
// proved non-empty, so a failed attempt is repeated on the next call.
const std::string& CryptUtils::Salt() {
    if (_salt.empty()) {
        std::string salt = Data::DeploymentSettings::GetString("EncryptionSalt");
        if (salt.empty()) throw CryptographicError("The setting EncryptionSalt is empty");
        _salt = std::move(salt);
    }
    return _salt;
}

// Keys are not cached, so the new salt takes effect from the next encryption or decryption. An
// empty one makes `Salt` read the setting again.
void CryptUtils::SetSalt(std::string salt) {
    _salt = std::move(salt);
}

std::vector<std::uint8_t> CryptUtils::DeriveKey(const std::string& sharedSecret) {
    const std::string& salt = Salt();
    std::vector<std::uint8_t> key(KeySize);
    if (PKCS5_PBKDF2_HMAC_SHA1(sharedSecret.data(), static_cast<int>(sharedSecret.size()),
                               reinterpret_cast<const unsigned char*>(salt.data()),
                               static_cast<int>(salt.size()), Iterations, KeySize, key.data()) != 1)
        throw CryptographicError("Key derivation failed");
    return key;
}

std::string CryptUtils::EncryptStringAES(const std::string& plainText, const std::string& sharedSecret) {
    if (plainText.empty()) throw ArgumentNullError("plainText");
    if (sharedSecret.empty()) throw ArgumentNullError("sharedSecret");
    std::vector<std::uint8_t> key = DeriveKey(sharedSecret);

    std::uint8_t iv[BlockSize];
    // A fresh vector for each call makes the same text encrypt differently every time.
    if (RAND_bytes(iv, BlockSize) != 1)
        throw CryptographicError("No random bytes for the initialisation vector");

    // Room for the largest case, since padding adds 1 to 16 bytes. A 5-byte text reserves 4 + 16 +
    // 5 + 16 = 41 bytes.
    std::vector<std::uint8_t> out(4 + BlockSize + plainText.size() + BlockSize);
    out[0] = BlockSize; // 16 as a little-endian 32-bit integer
    out[1] = out[2] = out[3] = 0;
    std::memcpy(out.data() + 4, iv, BlockSize);

    CipherContext ctx = NewContext();
    int written = 0;
    int final = 0;
    std::uint8_t* cipher = out.data() + 4 + BlockSize;
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv) != 1 ||
        EVP_EncryptUpdate(ctx.get(), cipher, &written,
                          reinterpret_cast<const unsigned char*>(plainText.data()),
                          static_cast<int>(plainText.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), cipher + written, &final) != 1)
        throw CryptographicError("Encryption failed");
    // Cuts the buffer to what was written: 5 bytes of text become one 16-byte block, 36 bytes in
    // all, while 16 bytes of text become two blocks, 52 in all.
    out.resize(4 + BlockSize + static_cast<size_t>(written + final));
    return Base64::Encode(out);
}

std::string CryptUtils::DecryptStringAES(const std::string& cipherText, const std::string& sharedSecret) {
    if (cipherText.empty()) throw ArgumentNullError("cipherText");
    if (sharedSecret.empty()) throw ArgumentNullError("sharedSecret");
    std::vector<std::uint8_t> key = DeriveKey(sharedSecret);
    std::vector<std::uint8_t> bytes = Base64::Decode(cipherText);

    if (bytes.size() < 4) throw CryptographicError("Stream did not contain properly formatted byte array");
    // Each byte is widened to an unsigned 32-bit value before its shift, so the top byte cannot
    // overflow a signed int.
    std::int32_t length = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
        (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24));
    // The sign is tested first, because a negative length turned into `size_t` would be huge. The
    // subtraction cannot wrap, as at least 4 bytes are present.
    if (length < 0 || static_cast<size_t>(length) > bytes.size() - 4)
        throw CryptographicError("Did not read byte array properly");
    if (length != BlockSize)
        throw CryptographicError(
            "Specified initialization vector (IV) does not match the block size for this algorithm.");

    const std::uint8_t* iv = bytes.data() + 4;
    const std::uint8_t* cipher = iv + BlockSize;
    // Cannot wrap either: the checks above proved that 16 bytes follow the length field.
    size_t cipherSize = bytes.size() - 4 - BlockSize;
    if (cipherSize % BlockSize != 0) throw CryptographicError("The input data is not a complete block.");
    if (cipherSize == 0) throw CryptographicError("Padding is invalid and cannot be removed.");

    // OpenSSL asks for up to one block more than the input in the output buffer of a decryption
    // with padding.
    std::vector<std::uint8_t> plain(cipherSize + BlockSize);
    CipherContext ctx = NewContext();
    int written = 0;
    int final = 0;
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv) != 1 ||
        EVP_DecryptUpdate(ctx.get(), plain.data(), &written, cipher, static_cast<int>(cipherSize)) != 1)
        throw CryptographicError("Decryption failed");
    // The final step checks and strips the padding; a wrong pass phrase usually shows up here.
    if (EVP_DecryptFinal_ex(ctx.get(), plain.data() + written, &final) != 1)
        throw CryptographicError("Padding is invalid and cannot be removed.");
    return std::string(plain.begin(), plain.begin() + written + final);
}

} // namespace Quarnix::Utils
