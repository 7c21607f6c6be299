/*
 * Computes checksums and reads sizes and times of files. The two hash functions load the whole
 * file into memory through AtomicFile and pass the resulting bytes to Hex. The size and time
 * queries use the error_code overloads, so a failure becomes a fallback value instead of an
 * exception.
 */
#include "data/FileUtils.h"

#include "data/AtomicFile.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <memory>
#include <system_error>

namespace Quarnix::Utils {

namespace fs = std::filesystem;

namespace {
std::string Hex(const unsigned char* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        // The high half of the byte comes first, so 0x2F gives "2f".
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Entry i is the remainder of the single byte i after eight shifts, lowest bit first. The table is
// built on the first call, and initialisation of a local static is thread-safe.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}
} // namespace

std::string FileUtils::CombinePath(std::initializer_list<std::string> names) {
    fs::path path;
    for (const std::string& name : names)
        path /= name;
    return path.string();
}

std::uint32_t FileUtils::Crc32(const void* data, size_t size, std::uint32_t crc) {
    const auto& table = CrcTable();
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Inverting on entry and on exit lets calls be chained: passing the result for one block as
    // `crc` for the next gives the checksum of both blocks joined.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ bytes[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

std::string FileUtils::GetCrcHashFromFile(const std::string& fileName) {
    std::string bytes = Data::AtomicFile::ReadAllText(fileName);
    std::uint32_t crc = Crc32(bytes.data(), bytes.size());
    // Highest byte first and zeros kept, so 0x0000ABCD becomes "0000abcd".
    unsigned char big[4] = {static_cast<unsigned char>(crc >> 24), static_cast<unsigned char>(crc >> 16),
                            static_cast<unsigned char>(crc >> 8), static_cast<unsigned char>(crc)};
    return Hex(big, 4);
}

std::string FileUtils::GetMd5HashFromFile(const std::string& fileName) {
    std::error_code ec;
    // A directory is not a regular file either, so it also gives the empty text.
    if (!fs::is_regular_file(fileName, ec)) return "";
    std::string bytes = Data::AtomicFile::ReadAllText(fileName);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1) return "";
    return Hex(digest, size);
}

std::uintmax_t FileUtils::GetFileLength(const std::string& path) {
    std::error_code ec;
    std::uintmax_t size = fs::file_size(path, ec);
    // Any error gives 0, so the result alone does not tell an empty file from a missing one.
    return ec ? 0 : size;
}

fs::file_time_type FileUtils::GetLastWriteTime(const std::string& path) {
    std::error_code ec;
    fs::file_time_type time = fs::last_write_time(path, ec);
    return ec ? fs::file_time_type::max() : time;
}

} // namespace Quarnix::Utils
