// Bytes read as a replay are either refused with one line, or a record that saves back to the
// same bytes.
#include "FuzzSupport.h"

#include "replay/ReplayRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace Zolt::Replay;
    DecodeError error;
    auto record = DecodeReplay(std::span(data, size), &error);
    if (!record) {
        if (error.Message.empty() || error.Message.find('\n') != std::string::npos)
            ZoltFuzz::Finding("a refusal without its one line", ZoltFuzz::Text(data, size), error.Message);
        return 0;
    }
    auto again = EncodeReplay(*record);
    if (!again) ZoltFuzz::Finding("an accepted replay that cannot be saved", ZoltFuzz::Text(data, size), "");
    // Frames are saved as runs: a file may split a run the encoder joins, so compare the records.
    auto back = DecodeReplay(*again);
    if (!back || !(*back == *record))
        ZoltFuzz::Finding("a replay that does not read back the same", ZoltFuzz::Text(data, size),
                          ZoltFuzz::Text(again->data(), again->size()));
    return 0;
}
