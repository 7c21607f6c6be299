#include "support/FreePort.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>

namespace ZoltTest {

namespace {

/// The first port the system hands out to a socket bound to port 0.
int FirstEphemeralPort() {
    std::ifstream in("/proc/sys/net/ipv4/ip_local_port_range");
    int first = 0;
    return (in >> first) && first > 2048 ? first : 32768;
}

bool Binds(int type, int port) {
    int s = ::socket(AF_INET, type, 0);
    if (s < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    bool bound = ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(s);
    return bound;
}

} // namespace

int FreeLoopbackPort(int type) {
    // Tests running at the same time pick from the same range: each starts at a place of its own.
    static std::minstd_rand pick(
        static_cast<unsigned>(::getpid()) ^
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // Above the usual ports of the services, which a developer may have running.
    const int high = FirstEphemeralPort(), low = high > 12000 ? 10000 : 1024;
    std::uniform_int_distribution<int> in(low, high - 1);
    for (int tries = 0; tries < 1000; ++tries)
        if (int port = in(pick); Binds(type, port)) return port;
    throw std::runtime_error("no free loopback port below the system's ephemeral range");
}

} // namespace ZoltTest
