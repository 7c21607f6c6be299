// Base64: decoding refuses only with FormatError, and what it accepts encodes and decodes back.
#include "FuzzSupport.h"

#include "data/Base64.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using Quarnix::Utils::Base64;
    std::string text = ZoltFuzz::Text(data, size);
    try {
        std::vector<std::uint8_t> bytes = Base64::Decode(text);
        std::string encoded = Base64::Encode(bytes);
        if (Base64::Decode(encoded) != bytes) ZoltFuzz::Finding("decode(encode(x)) differs", text, encoded);
    } catch (const Quarnix::Utils::FormatError&) {
    }
    // Any bytes encode to a text that decodes back to them.
    std::vector<std::uint8_t> raw(data, data + size);
    std::string encoded = Base64::Encode(raw);
    if (Base64::Decode(encoded) != raw) ZoltFuzz::Finding("encode then decode differs", text, encoded);
    return 0;
}
