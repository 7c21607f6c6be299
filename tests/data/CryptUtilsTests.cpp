/*
 * Checks text encryption and Base64 against fixed values and against OpenSSL, through its library
 * and its command-line tool. Encrypted text is Base64 over a buffer made of a four-byte length, a
 * 16-byte vector and the ciphertext; several tests take that buffer apart or build one by hand.
 * The key comes from the pass phrase and a salt that must be set before a call, which the fixture
 * does. The tests with the tool run in both directions, so the writer and the reader are each
 * checked without the other.
 */
#include "data/Base64.h"
#include "data/CryptUtils.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <openssl/evp.h>
#include <string>
#include <vector>

namespace {

using Quarnix::Utils::ArgumentNullError;
using Quarnix::Utils::Base64;
using Quarnix::Utils::CryptographicError;
using Quarnix::Utils::CryptUtils;
using Quarnix::Utils::FormatError;

constexpr const char* kSalt = "A1b2C3d4E5f6G7";
// The space is what makes the quotes round the pass phrase in OpenSslKey necessary.
constexpr const char* kSecret = "pass phrase";

// The salt is held by CryptUtils and not passed with a call, so it outlives a test. Tests on this
// fixture start from kSalt, and one that sets another salt need not put it back.
class CryptUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { CryptUtils::SetSalt(kSalt); }
    void TearDown() override { CryptUtils::SetSalt(""); }
};

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    // Lower case matters: results are compared as text with fixed values and with OpenSslKey.
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        // The high four bits come first, so 0x6e gives 6 and then e.
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

/// Decrypts the ciphertext part of a buffer with OpenSSL directly, given the key and vector.
std::string DecryptDirect(const std::vector<std::uint8_t>& key, const std::uint8_t* iv,
                          const std::uint8_t* data, size_t size) {
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // An update may write up to one block more than it is given, hence 16 spare bytes.
    std::vector<std::uint8_t> out(size + 16);
    int n = 0, f = 0;
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function returning a string. OpenSSL is told no lengths here: it reads 32 bytes from key and
    // 16 from iv, so the caller must supply that many.
    EXPECT_EQ(EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv), 1);
    EXPECT_EQ(EVP_DecryptUpdate(ctx.get(), out.data(), &n, data, static_cast<int>(size)), 1);
    // The last block is held back until this call, which strips the padding and writes behind the
    // n bytes already there. For 32 bytes of ciphertext over a 19-byte text, n is 16 and f is 3.
    EXPECT_EQ(EVP_DecryptFinal_ex(ctx.get(), out.data() + n, &f), 1);
    return std::string(out.begin(), out.begin() + n + f);
}

TEST_F(CryptUtilsTest, TheBufferIsLengthVectorCiphertextInPaddedBase64) {
    const std::string plain = "{\"IsChanged\":false}"; // 19 bytes: two blocks after padding
    std::string text = CryptUtils::EncryptStringAES(plain, kSecret);
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    std::vector<std::uint8_t> bytes = Base64::Decode(text);
    // ASSERT ends the test on a wrong size, since the lines below read as far as byte 51.
    ASSERT_EQ(bytes.size(), 4u + 16u + 32u);
    // The length is stored low byte first, so 16 becomes 10 00 00 00.
    EXPECT_EQ(bytes[0], 16);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 0);
    // Five characters carry 30 bits, which lie within the 32 bits of the length. A sixth would mix
    // in bits of the vector and change from run to run.
    EXPECT_EQ(text.substr(0, 5), "EAAAA") << "Base64 of 10 00 00 00 starts so";
    // The rest is AES-256-CBC of the plain text under the PBKDF2 key and the stored vector.
    std::vector<std::uint8_t> key = CryptUtils::DeriveKey(kSecret);
    EXPECT_EQ(DecryptDirect(key, bytes.data() + 4, bytes.data() + 20, 32), plain);
}

// The salt set here replaces the one from SetUp. The expected text has 64 digits, so it also pins
// the key length to 32 bytes.
TEST_F(CryptUtilsTest, TheKeyIsPbkdf2HmacSha1WithAThousandRounds) {
    // Reference value computed independently: PBKDF2-HMAC-SHA1("password", "salt", 1000, 32).
    CryptUtils::SetSalt("salt");
    EXPECT_EQ(Hex(CryptUtils::DeriveKey("password")),
              "6e88be8bad7eae9d9e10aa061224034fed48d03fcbad968b56006784539d5214");
}

// Text, pass phrase and salt are equal in both calls, so the difference has to come from the
// vector. Each buffer carries its own, which is why both can still be decrypted.
TEST_F(CryptUtilsTest, TwoEncryptionsOfOneTextDifferAndBothDecrypt) {
    const std::string plain = "Who\xE2\x80\x99s the king?";
    std::string a = CryptUtils::EncryptStringAES(plain, kSecret);
    std::string b = CryptUtils::EncryptStringAES(plain, kSecret);
    EXPECT_NE(a, b);
    EXPECT_NE(Base64::Decode(a).at(4), Base64::Decode(b).at(4) + 0 * 0) << "almost surely a different vector";
    EXPECT_EQ(CryptUtils::DecryptStringAES(a, kSecret), plain);
    EXPECT_EQ(CryptUtils::DecryptStringAES(b, kSecret), plain);
}

TEST_F(CryptUtilsTest, EmptyArgumentsAreNamed) {
    struct Case {
        std::string plain, cipher, secret, param;
        bool encrypt;
    };
    // One argument is at fault in each case, and param is the name its error must carry. AAAA
    // decodes to three bytes, too few for a length, so the last case also shows that the empty
    // secret is reported before the buffer is looked at.
    for (const Case& c :
         {Case{"", "", kSecret, "plainText", true}, Case{"x", "", "", "sharedSecret", true},
          Case{"", "", kSecret, "cipherText", false}, Case{"", "AAAA", "", "sharedSecret", false}}) {
        try {
            if (c.encrypt)
                CryptUtils::EncryptStringAES(c.plain, c.secret);
            else
                CryptUtils::DecryptStringAES(c.cipher, c.secret);
            ADD_FAILURE() << "no error for " << c.param;
        } catch (const ArgumentNullError& e) {
            EXPECT_EQ(e.ParamName(), c.param);
            EXPECT_NE(std::string(e.what()).find(c.param), std::string::npos);
        }
    }
}

TEST_F(CryptUtilsTest, DamagedTextsGiveTheirErrorTexts) {
    // The 11 bytes are padded to one block, so the buffer has 4 + 16 + 16 = 36 bytes. The cases
    // below count on that size.
    std::string good = CryptUtils::EncryptStringAES("hello world", kSecret);
    std::vector<std::uint8_t> bytes = Base64::Decode(good);
    // Works on a copy, so the cases do not affect each other. The other three length bytes are
    // zero, which makes first the whole length.
    auto withLength = [&](std::uint8_t first) {
        auto b = bytes;
        b[0] = first;
        return Base64::Encode(b);
    };
    auto cut = [&](size_t n) {
        return Base64::Encode(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + n));
    };
    struct Case {
        std::string text;
        std::string message;
    };
    // Three bytes, or one, cannot hold the length. cut(10) leaves 6 of the 16 vector bytes, and a
    // length of 200 asks for more than the 32 bytes that follow. A length of 8 can be read but
    // does not fit the AES block. cut(20) leaves no ciphertext, and cut(30) leaves 10 bytes, less
    // than a block.
    for (const Case& c : {
             Case{Base64::Encode({1, 2, 3}), "Stream did not contain properly formatted byte array"},
             Case{Base64::Encode({}) + "AA==", "Stream did not contain properly formatted byte array"},
             Case{cut(10), "Did not read byte array properly"},
             Case{withLength(200), "Did not read byte array properly"},
             Case{withLength(8),
                  "Specified initialization vector (IV) does not match the block size for this algorithm."},
             Case{cut(20), "Padding is invalid and cannot be removed."},
             Case{cut(30), "The input data is not a complete block."},
         }) {
        try {
            CryptUtils::DecryptStringAES(c.text, kSecret);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const CryptographicError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

TEST_F(CryptUtilsTest, AnotherPassPhraseOrSaltDoesNotDecrypt) {
    // 64 bytes of JSON: a wrong key almost never leaves a valid padding; when it does, the
    // text is garbage. Either way the original never comes back.
    const std::string plain(64, 'x');
    std::string text = CryptUtils::EncryptStringAES(plain, kSecret);
    // The first pass changes the pass phrase alone and the second the salt alone, so each is shown
    // to matter by itself.
    for (int i = 0; i < 2; ++i) {
        if (i == 1) CryptUtils::SetSalt("Z9y8X7w6V5u4T3");
        std::string secret = i == 0 ? "another phrase" : kSecret;
        try {
            EXPECT_NE(CryptUtils::DecryptStringAES(text, secret), plain);
        } catch (const CryptographicError& e) {
            // The buffer is well formed, so an error about its length or blocks would be wrong
            // here.
            EXPECT_STREQ(e.what(), "Padding is invalid and cannot be removed.");
        }
    }
}

TEST(Base64, EncodesWithPaddingAndDecodesStrictly) {
    EXPECT_EQ(Base64::Encode(Bytes("")), "");
    EXPECT_EQ(Base64::Encode(Bytes("f")), "Zg==");
    EXPECT_EQ(Base64::Encode(Bytes("fo")), "Zm8=");
    EXPECT_EQ(Base64::Encode(Bytes("foo")), "Zm9v");
    // The bits 111110 111111 1111, filled up with two zeros, are 62, 63 and 60. This covers the
    // two characters that differ in the URL-safe alphabet.
    EXPECT_EQ(Base64::Encode({0xfb, 0xff}), "+/8=");
    // Line breaks between and after the groups are skipped.
    EXPECT_EQ(Base64::Decode("Zm9v\nYmFy\r\n"), Bytes("foobar"));
    EXPECT_EQ(Base64::Decode("Zg=="), Bytes("f"));
    // The cases are missing padding, a lone character that cannot fill a byte, text after the
    // padding, a character of the URL-safe alphabet and padding at the front.
    for (const char* bad : {"Zg=", "Zm9", "Z===", "Zg==Zg==", "Zm-v", "Zm8=Zm8=", "=Zm8"})
        EXPECT_THROW(Base64::Decode(bad), FormatError) << bad;
}

// --- The openssl command-line tool as an independent implementation -----------------------------

struct Shell {
    // Returns what the command writes to standard output. The result is empty if the pipe cannot
    // be opened, and the exit status is not passed on, so callers judge by the output.
    static std::string Run(const std::string& command) {
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
        if (!pipe) return {};
        std::string out;
        std::array<char, 4096> buffer;
        size_t n;
        // Goes by the count from fread and not by a terminator, so raw ciphertext with zero bytes
        // in it comes through whole.
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
            out.append(buffer.data(), n);
        return out;
    }
    static std::string Trim(std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        return s;
    }
};

/// Key from `openssl kdf` (PBKDF2, SHA1, 1000 rounds, 32 bytes), as lower-case hex.
std::string OpenSslKey(const std::string& secret, const std::string& salt) {
    std::string out = Shell::Run("openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt pass:'" + secret +
                                 "' -kdfopt salt:'" + salt + "' -kdfopt iter:1000 PBKDF2 2>/dev/null");
    std::string hex;
    // Dropping the separators and lowering the case brings the key into the form Hex gives: 6E:88
    // becomes 6e88. With no output from the tool the key is empty, which the callers catch by its
    // size.
    for (char c : out)
        if (std::isxdigit(static_cast<unsigned char>(c))) hex += static_cast<char>(std::tolower(c));
    return hex;
}

TEST_F(CryptUtilsTest, TheOpensslToolReadsWhatCryptUtilsWrites) {
    ZoltTest::TempFolder dir;
    const std::string plain = "{\"Text\":\"I\xE2\x80\x99m going to win\",\"Count\":42}";
    std::string key = OpenSslKey(kSecret, kSalt);
    ASSERT_EQ(key.size(), 64u) << "openssl kdf gave no key";
    // Settling the key first means that a later mismatch lies in the cipher step or the buffer
    // layout.
    ASSERT_EQ(key, Hex(CryptUtils::DeriveKey(kSecret)));

    std::vector<std::uint8_t> bytes = Base64::Decode(CryptUtils::EncryptStringAES(plain, kSecret));
    // The tool knows nothing of the length field, so the vector goes to it as an argument and the
    // ciphertext, from byte 20 on, as a file.
    std::string iv = Hex(std::vector<std::uint8_t>(bytes.begin() + 4, bytes.begin() + 20));
    dir.Write("cipher.bin", std::string(bytes.begin() + 20, bytes.end()));
    // Error output is merged in, so a failed comparison shows what the tool complained about.
    std::string out = Shell::Run("openssl enc -d -aes-256-cbc -K " + key + " -iv " + iv + " -in " +
                                 (dir / "cipher.bin").string() + " 2>&1");
    EXPECT_EQ(out, plain);
}

TEST_F(CryptUtilsTest, CryptUtilsReadsWhatTheOpensslToolWrites) {
    ZoltTest::TempFolder dir;
    const std::string plain = "{\"Settings\":{\"MusicEnabled\":true},\"Name\":\"Caf\xC3\xA9\"}";
    std::string key = OpenSslKey(kSecret, kSalt);
    ASSERT_EQ(key.size(), 64u);
    // These are the bytes 0 to 15 that the loop below puts into the buffer; change both together.
    const std::string iv = "000102030405060708090a0b0c0d0e0f";
    dir.Write("plain.txt", plain);
    std::string cipher = Shell::Run("openssl enc -e -aes-256-cbc -K " + key + " -iv " + iv + " -in " +
                                    (dir / "plain.txt").string() + " 2>/dev/null");
    ASSERT_EQ(cipher.size() % 16, 0u);
    std::vector<std::uint8_t> buffer = {16, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
        buffer.push_back(static_cast<std::uint8_t>(i));
    buffer.insert(buffer.end(), cipher.begin(), cipher.end());
    // The Base64 step through the tool as well.
    dir.Write("buffer.bin", std::string(buffer.begin(), buffer.end()));
    // The -A option keeps the Base64 on one line, as Encode does.
    std::string text = Shell::Trim(Shell::Run("openssl base64 -A -in " + (dir / "buffer.bin").string()));
    EXPECT_EQ(text, Base64::Encode(buffer));
    EXPECT_EQ(CryptUtils::DecryptStringAES(text, kSecret), plain);
}

} // namespace
