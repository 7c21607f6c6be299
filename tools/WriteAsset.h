#pragma once

#include <filesystem>
#include <fstream>
#include <string>

/// Writes a generated asset file whole; false when it cannot be written.
inline bool WriteAsset(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}
