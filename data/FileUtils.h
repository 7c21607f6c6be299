#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace Quarnix::Utils {

/// File helpers: paths, checksums, sizes and times.
class FileUtils {
public:
    /// Joins all parts in order with the platform's path rules (a later absolute part restarts).
    static std::string CombinePath(std::initializer_list<std::string> names);
    /// CRC-32 (reflected polynomial 0xEDB88320, initial value and final xor all ones) of the whole
    /// file as 8 lower-case hexadecimal digits. Raises `std::filesystem::filesystem_error` when missing.
    static std::string GetCrcHashFromFile(const std::string& fileName);
    /// MD5 of the file as 32 lower-case hexadecimal digits; empty when the file does not exist.
    static std::string GetMd5HashFromFile(const std::string& fileName);
    /// The size in bytes; 0 when missing.
    static std::uintmax_t GetFileLength(const std::string& path);
    /// The last write time; the largest representable time when missing.
    static std::filesystem::file_time_type GetLastWriteTime(const std::string& path);

    static std::uint32_t Crc32(const void* data, size_t size, std::uint32_t crc = 0);
};

} // namespace Quarnix::Utils
