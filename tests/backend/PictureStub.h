#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ZoltTest {

/// A picture server on loopback: "/solid/<name>" answers a 16×16 PNG of one colour named in
/// `Colours`, "/held/<name>" answers the same only once `Release()` was called (so a download
/// can be kept under way without waiting on a clock), anything else 404. It records the order
/// of the requests and the most that were under way at once.
class PictureStub {
public:
    std::map<std::string, std::uint32_t> Colours = {
        {"red", 0xFFFF0000}, {"blue", 0xFF0000FF}, {"green", 0xFF00FF00}};

    PictureStub();
    ~PictureStub();

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    void Release();
    std::vector<std::string> Requests();
    int MostAtOnce();
    /// Waits (bounded) until `count` requests have arrived.
    bool WaitForRequests(std::size_t count);

    static std::string SolidPng(std::uint32_t argb, int size = 16);

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::atomic<bool> _stopped{false};
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _released = false;
    int _underWay = 0;
    int _mostAtOnce = 0;
    std::vector<std::string> _requests;
};

} // namespace ZoltTest
