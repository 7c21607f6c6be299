#pragma once

// Shared checks of the fuzz targets: a decoder of outside input may refuse a text only with its
// documented errors, and a record it accepts must save and load back as the same record.

#include "data/DataException.h"
#include "data/DeploymentSettings.h"
#include "data/FormatError.h"
#include "data/JSonSerializer.h"
#include "data/XmlSerializer.h"

#include "engine/Application.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace ZoltFuzz {

inline std::string Text(const std::uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// Stops the run with a finding: libFuzzer keeps the input that led here.
[[noreturn]] inline void Finding(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "FINDING: %s\n--- first ---\n%s\n--- second ---\n%s\n", what, first.c_str(),
                 second.c_str());
    std::abort();
}

/// The shipped deployment settings (records read their ids from them when they are made).
inline void UseShippedSettings() {
    Engine::Application::SetAssetsPath(ZOLT_FUZZ_ASSETS_DIR);
    Quarnix::Data::DeploymentSettings::SetPath(std::string(ZOLT_FUZZ_ASSETS_DIR) + "/settings.json");
}

/// The saved form of a record accepted from `text` loads back as a record with the same saved
/// form. `S` is the serializer of the format (JSonSerializer, XmlSerializer).
template <class T, class S> void RoundTrip(const std::string& text) {
    std::unique_ptr<T> first;
    try {
        first = S::template Deserialize<T>(text);
    } catch (const Quarnix::Data::DataException&) {
        return; // refused as documented
    }
    if (!first) return;
    std::string saved = S::Serialize(*first);
    std::unique_ptr<T> second;
    try {
        second = S::template Deserialize<T>(saved);
    } catch (const Quarnix::Data::DataException& e) {
        Finding(e.what(), text, saved);
    }
    if (!second) Finding("the saved record reads back as empty", text, saved);
    std::string again = S::Serialize(*second);
    if (again != saved) Finding("the reloaded record differs", saved, again);
}

template <class T> void JsonRoundTrip(const std::string& text) {
    RoundTrip<T, Quarnix::Data::Serialization::JSonSerializer>(text);
}

template <class T> void XmlRoundTrip(const std::string& text) {
    RoundTrip<T, Quarnix::Data::Serialization::XmlSerializer>(text);
}

} // namespace ZoltFuzz
