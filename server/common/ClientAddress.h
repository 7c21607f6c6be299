#pragma once

#include <string>
#include <vector>

namespace Zolt::Server::Http {

/// The addresses of `list` ("127.0.0.1,10.0.0.5"; spaces allowed) written as the sockets write
/// them, or empty with `error` naming the first one that is not an IP address.
std::vector<std::string> ParseAddressList(const std::string& list, std::string& error);

/// The address a request comes from. Normally the socket's peer. Only when that peer is one of
/// `trustedProxies` (as ParseAddressList writes them) is the client the last address of its
/// X-Forwarded-For values (`forwardedFor`, in the order the headers came): the one that proxy
/// appended; what came before it is whatever the client chose to send. A proxy's request without
/// a usable last address keeps the proxy's own address.
std::string ClientAddress(const std::string& peer, const std::vector<std::string>& forwardedFor,
                          const std::vector<std::string>& trustedProxies);

} // namespace Zolt::Server::Http
