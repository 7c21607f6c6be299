/*
 * Works out which address a request came from when proxies may stand in between. ParseAddressList
 * and ClientAddress pass addresses through the same normalising step, because they are compared as
 * plain text; the proxy list must therefore be in that form before ClientAddress gets it.
 */
#include "server/common/ClientAddress.h"

#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <optional>

namespace Zolt::Server::Http {

namespace {

std::string Trim(const std::string& text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

/// The address as a socket's peer would be written, or none when `text` is not one.
std::optional<std::string> Normalised(const std::string& text) {
    boost::system::error_code ec;
    auto address = boost::asio::ip::make_address(Trim(text), ec);
    if (ec) return std::nullopt;
    return address.to_string();
}

} // namespace

std::vector<std::string> ParseAddressList(const std::string& list, std::string& error) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The `<=` lets an empty list or a trailing comma yield one last empty item, which is skipped;
    // start then becomes size + 1 and the loop ends.
    while (start <= list.size()) {
        std::size_t comma = std::min(list.find(',', start), list.size());
        std::string item = Trim(list.substr(start, comma - start));
        start = comma + 1;
        if (item.empty()) continue;
        auto address = Normalised(item);
        if (!address) {
            error = "not an IP address: " + item;
            return {};
        }
        out.push_back(*address);
    }
    return out;
}

std::string ClientAddress(const std::string& peer, const std::vector<std::string>& forwardedFor,
                          const std::vector<std::string>& trustedProxies) {
    if (forwardedFor.empty() ||
        std::find(trustedProxies.begin(), trustedProxies.end(), peer) == trustedProxies.end())
        return peer;
    const std::string& last = forwardedFor.back();
    std::size_t comma = last.rfind(',');
    auto client = Normalised(comma == std::string::npos ? last : last.substr(comma + 1));
    return client ? *client : peer;
}

} // namespace Zolt::Server::Http
