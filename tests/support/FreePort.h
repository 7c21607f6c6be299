#pragma once

namespace ZoltTest {

/// A loopback port of `type` (SOCK_STREAM, SOCK_DGRAM) that nothing holds, for a process that is
/// told its port before it binds it. It lies below the system's range of ports handed out to
/// sockets bound to port 0, so no client or server of another test can be given it meanwhile.
int FreeLoopbackPort(int type);

} // namespace ZoltTest
