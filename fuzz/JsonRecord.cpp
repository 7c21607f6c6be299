// One JSON record type (ZOLT_FUZZ_RECORD): decode, and a save-and-reload round trip.
#include "FuzzSupport.h"
#include "Records.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ZoltFuzz::UseShippedSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    ZoltFuzz::JsonRoundTrip<ZOLT_FUZZ_RECORD>(ZoltFuzz::Text(data, size));
    return 0;
}
