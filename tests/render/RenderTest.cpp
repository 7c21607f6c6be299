// The fixture moved to the shared test support (tests/support/RenderTest.cpp).
