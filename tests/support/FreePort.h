#pragma once

namespace ZoltTest {

/// A loopback port of `type` (SOCK_STREAM, SOCK_DGRAM) that the system has just handed out and
/// taken back: nothing listens on it.
int FreeLoopbackPort(int type);

} // namespace ZoltTest
