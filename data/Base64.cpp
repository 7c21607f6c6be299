/*
 * Converts bytes to Base64 text and back, three bytes to four characters. Both directions pack a
 * group into one 24-bit number and cut it into pieces from the top. `ValueOf` is the inverse of
 * `kAlphabet`, so the two must agree.
 */
#include "data/Base64.h"

namespace Quarnix::Utils {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr const char* kInvalid =
    "The input is not a valid Base-64 string as it contains a non-base 64 character, more "
    "than two padding characters, or an illegal character among the padding characters.";

int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

std::string Base64::Encode(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The bytes 77, 97, 110 split into the values 19, 22, 5, 46, which is "TWFu".
        unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    // One byte fills two characters, the second with four zero bits at its end: 77 gives "TQ==".
    if (rest == 1) {
        unsigned v = bytes[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::vector<std::uint8_t> Base64::Decode(const std::string& text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') s += c;
    // Counted after white space is gone, so wrapped text passes; it also keeps `s[i + 3]` in range
    // below.
    if (s.size() % 4 != 0)
        throw FormatError("The input is not a valid Base-64 string: its length is not a multiple of 4.");
    std::vector<std::uint8_t> out;
    out.reserve(s.size() / 4 * 3);
    for (size_t i = 0; i < s.size(); i += 4) {
        bool last = i + 4 == s.size();
        int pad = 0;
        // Padding counts only at the end of the last group. Any other '=' reaches `ValueOf`, gets
        // -1 and raises the error.
        if (last && s[i + 3] == '=') pad = s[i + 2] == '=' ? 2 : 1;
        int v[4];
        for (int k = 0; k < 4 - pad; ++k) {
            v[k] = ValueOf(s[i + k]);
            if (v[k] < 0) throw FormatError(kInvalid);
        }
        for (int k = 4 - pad; k < 4; ++k)
            v[k] = 0;
        unsigned bits = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out.push_back(static_cast<std::uint8_t>(bits >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(bits >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(bits));
    }
    return out;
}

} // namespace Quarnix::Utils
