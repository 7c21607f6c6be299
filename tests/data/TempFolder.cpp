// The helper moved to the shared test support (tests/support/TempFolder.cpp).
