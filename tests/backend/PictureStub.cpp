/*
 * Serves flat-colour PNGs over loopback HTTP and keeps a record of the requests. Handlers run on
 * the server's threads while tests read from their own, so the request list, the counters and the
 * release flag are shared under one mutex. One condition variable signals both new arrivals and
 * the release.
 */
#include "PictureStub.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <chrono>

namespace ZoltTest {

std::string PictureStub::SolidPng(std::uint32_t argb, int size) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    std::vector<char> buffer(1 << 16);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The last argument keeps the stream open, because the write position read next is the PNG's
    // length; the buffer itself stays at 64 KiB.
    IMG_SavePNG_RW(s, rw, 0);
    auto length = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

PictureStub::PictureStub() {
    auto answer = [this](const httplib::Request& req, httplib::Response& res, bool held) {
        std::string name = req.matches[1];
        {
            std::unique_lock lock(_mutex);
            // The path comes without its query, so n is added back to let tests tell repeated
            // colours apart.
            _requests.push_back(req.path + (req.has_param("n") ? "?n=" + req.get_param_value("n") : ""));
            _mostAtOnce = std::max(_mostAtOnce, ++_underWay);
            _changed.notify_all();
            // Waiting gives up the mutex, so other requests can still enter and be counted while
            // this one is held.
            if (held) _changed.wait(lock, [&] { return _released; });
            --_underWay;
        }
        auto colour = Colours.find(name);
        if (colour == Colours.end()) {
            res.status = 404;
            return;
        }
        res.set_content(SolidPng(colour->second), "image/png");
    };
    _server.Get(R"(/solid/(\w+))",
                [answer](const httplib::Request& q, httplib::Response& r) { answer(q, r, false); });
    _server.Get(R"(/held/(\w+))",
                [answer](const httplib::Request& q, httplib::Response& r) { answer(q, r, true); });
    // Binding before the thread starts means the port is known, and Url() usable, once the
    // constructor returns.
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] {
        _server.listen_after_bind();
        _stopped = true;
    });
}

PictureStub::~PictureStub() {
    Release();
    while (!_server.is_running() && _thread.joinable() && !_stopped)
        std::this_thread::yield(); // stop() before the listener runs would leave it running
    _server.stop();
    _thread.join();
}

void PictureStub::Release() {
    std::lock_guard lock(_mutex);
    _released = true;
    _changed.notify_all();
}

std::vector<std::string> PictureStub::Requests() {
    std::lock_guard lock(_mutex);
    return _requests;
}

int PictureStub::MostAtOnce() {
    std::lock_guard lock(_mutex);
    return _mostAtOnce;
}

bool PictureStub::WaitForRequests(std::size_t count) {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, std::chrono::seconds(10), [&] { return _requests.size() >= count; });
}

} // namespace ZoltTest
