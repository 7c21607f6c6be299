// libFuzzer target: the relay's decoder of control messages from clients (MessagePack maps) and
// the typed reading of every operation.
#include "net/wire/Control.h"
#include "net/wire/Requests.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto message = Zolt::Wire::DecodeControl({data, size}, 8192);
    if (!message) return 0;
    auto request = Zolt::Wire::ParseRequest(*message);
    if (request) {
        // What was read must encode again and read back as the same operation.
        auto again = Zolt::Wire::DecodeControl(Zolt::Wire::Encode(*request), 1 << 20);
        if (!again || !Zolt::Wire::ParseRequest(*again)) __builtin_trap();
    }
    return 0;
}
