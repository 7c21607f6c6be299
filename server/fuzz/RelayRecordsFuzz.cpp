// libFuzzer target: the fixed little-endian records of the stream and clock channels.
#include "net/wire/Records.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    if (auto states = Zolt::Wire::DecodeStateBatch(bytes)) {
        if (Zolt::Wire::EncodeStateBatch(*states) != std::vector<std::uint8_t>(data, data + size))
            __builtin_trap();
    }
    (void)Zolt::Wire::DecodeForwardedStates(bytes);
    (void)Zolt::Wire::DecodePing(bytes);
    (void)Zolt::Wire::DecodePong(bytes);
    (void)Zolt::Wire::KindOf(bytes);
    return 0;
}
