/*
 * Runs the download manager against a real HTTP server on loopback, with a command type that turns
 * a file's name into a URL on that server. The fixture registers this command for DynamicImage and
 * collects the Complete and Fault events in two vectors. A typical test asks for a picture, steps
 * frames until the queue is empty, then compares the events, the picture's state, the server's hit
 * counts and the cache folder. Server threads and the test thread share the hit counts and the
 * release flag under one mutex. The served bodies are read without that lock, so they have to be
 * in place before the first request.
 */
#include "core/download/DownloadManager.h"
#include "core/download/DynamicImage.h"

#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include "engine/Application.h"
#include "engine/WebRequest.h"

#include <SDL2/SDL_image.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace ZoltTest {

using Quarnix::Core::DownloadManager;
using Quarnix::Core::DynamicFile;
using Quarnix::Core::DynamicImage;
namespace fs = std::filesystem;

namespace {

/// A picture server on loopback: answers by the last segment of the path, counts the requests per
/// path; "/slow/..." answers only once released.
class PictureServer {
public:
    PictureServer() {
        // The pattern takes any path. The hit is counted before the wait and before the lookup, so
        // a request that is still held, or that ends in a 404, counts as well.
        _server.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The inner block drops this lock before the slow branch, which locks the same
                // non-recursive mutex again and would otherwise deadlock.
                std::lock_guard lock(_mutex);
                ++_hits[req.path];
            }
            if (req.path.rfind("/slow/", 0) == 0) {
                // Waiting gives the mutex up, so Hits and Release still work while a request is
                // held. The predicate covers a Release that came before the request: it then
                // passes at once.
                std::unique_lock lock(_mutex);
                _released.wait(lock, [this] { return _release; });
            }
            // Only the text after the last slash is looked up: "/slow/c.png" and "/c.png" both
            // give "c.png", while the hits are kept under the full path.
            auto body = _bodies.find(req.path.substr(req.path.rfind('/') + 1));
            if (body == _bodies.end()) {
                res.status = 404;
                return;
            }
            res.set_content(body->second, "application/octet-stream");
        });
        // Binding happens here and not on the thread, so the port is known as soon as the
        // constructor returns and Url() can be used.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    // The order matters. Held handlers are released first, or stopping would wait for them for
    // good. Then the loop waits until the server runs, because a stop that comes before the
    // listening loop has started has no effect and the join would never return.
    ~PictureServer() {
        Release();
        while (!_server.is_running())
            std::this_thread::yield();
        _server.stop();
        _thread.join();
    }
    /// Before the first request only.
    void Serve(const std::string& name, std::string bytes) { _bodies[name] = std::move(bytes); }
    // A path that was never requested gives 0, as the map creates the missing entry with that
    // value.
    int Hits(const std::string& path) {
        std::lock_guard lock(_mutex);
        return _hits[path];
    }
    // The flag is not set back, so after this call the slow paths answer at once for the rest of
    // the server's life.
    void Release() {
        std::lock_guard lock(_mutex);
        _release = true;
        _released.notify_all();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

private:
    httplib::Server _server;
    std::map<std::string, std::string> _bodies; // filled before the first request
    std::mutex _mutex;
    std::condition_variable _released;
    bool _release = false;
    std::map<std::string, int> _hits;
    int _port = 0;
    std::thread _thread;
};

/// Pictures fetched from the test's server under their file name.
class TestImageCommand : public Quarnix::Core::DownloadManagerCommand {
public:
    // Static because the test hands the manager only the command's type and no instance. The port
    // changes with each server, so SetUp writes the address anew.
    static inline std::string BaseUrl;

protected:
    void Download() override { StartRoutine(LoadURL(BaseUrl + "/" + File()->FileName)); }
};

// Gives the bytes of a one-coloured PNG by saving it to the scratch path and reading that file
// back. The scratch path must lie in an existing folder, outside the cache folder, or it would
// count as a kept copy.
std::string PngBytes(int width, int height, const fs::path& scratch) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 10, 255));
    IMG_SavePNG(surface, scratch.c_str());
    SDL_FreeSurface(surface);
    std::ifstream in(scratch, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A 1 × 1 GIF picture.
const std::string
    kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00\x21\xf9\x04\x01\x00\x00\x00\x00"
         "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
         43);

} // namespace

// Members are destroyed in reverse order, so the server stops before the temporary folder goes.
// The manager pointer is not owned.
class DownloadManagerTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The path has to be set before Instance() is called below, since the manager makes its
        // cache folder under it on creation.
        Engine::Application::SetPersistentDataPath(data.Path() / "data");
        TestImageCommand::BaseUrl = server.Url();
        png = PngBytes(3, 2, data / "scratch.png");
        for (const char* name : {"a.png", "c.png", "outside.png"})
            server.Serve(name, png);
        // Two bodies under picture names that give no usable picture: a real GIF, and text that no
        // decoder accepts. Both are answered with success, so the fetch and the decoding can be
        // told apart.
        server.Serve("anim.gif", kGif);
        server.Serve("text.png", "hello");
        manager = DownloadManager::Instance();
        manager->RegisterType<DynamicImage, TestImageCommand>();
        // The events are static and outlive the fixture, so the ids are kept and TearDown removes
        // both handlers; one left behind would push into a destroyed vector.
        completeId = DownloadManager::Complete().Add([this](DynamicFile& f) { completed.push_back(&f); });
        faultId = DownloadManager::Fault().Add([this](DynamicFile& f) { faulted.push_back(&f); });
    }
    void TearDown() override {
        DownloadManager::Complete().Remove(completeId);
        DownloadManager::Fault().Remove(faultId);
        server.Release(); // no worker may still wait when the world joins them
        TestWorld::TearDown();
    }
    // Makes a new object on each call, so when Download returns an equal pointer for two calls,
    // the sharing was done by the manager.
    std::shared_ptr<DynamicImage> Image(const std::string& name) {
        auto image = std::make_shared<DynamicImage>();
        image->FileName = name;
        return image;
    }
    /// Steps frames until the manager has nothing in progress, waiting on the answers (no sleeps).
    void StepUntilIdle(int maxFrames = 200) {
        // The frame limit turns a download that never ends into a failed assertion instead of an
        // endless loop.
        for (int i = 0; i < maxFrames && !manager->DownloadQueue().empty(); ++i) {
            Engine::WebRequestSystem::Current().WaitForAnswer(std::chrono::seconds(5));
            Step();
        }
        // A fatal assertion in a helper leaves only the helper; the calling test goes on to its
        // own checks.
        ASSERT_TRUE(manager->DownloadQueue().empty());
    }
    fs::path CacheFolder() const { return fs::path(manager->FolderPath()); }

    TempFolder data;
    PictureServer server;
    std::string png;
    DownloadManager* manager = nullptr;
    std::vector<DynamicFile*> completed, faulted;
    int completeId = 0, faultId = 0;
};

// The second request comes before any frame is stepped, so it meets a download still in progress.
// The third comes after completion and has to be answered from memory. Both return the first
// object, and the hit count stays at 1.
TEST_F(DownloadManagerTest, TwoRequestsForOneNameShareOneObjectAndOneFetch) {
    EXPECT_EQ(CacheFolder(), data.Path() / "data" / "DownloadCache");
    EXPECT_TRUE(fs::is_directory(CacheFolder())) << "made when the manager is created";
    auto first = Image("a.png");
    int updates = 0;
    first->Updated.Add([&](DynamicFile&) { ++updates; });
    auto got = manager->Download(first);
    auto second = manager->Download(Image("a.png"));
    EXPECT_EQ(got, first);
    EXPECT_EQ(second, first) << "the second request gets the object of the first";
    StepUntilIdle();
    EXPECT_EQ(server.Hits("/a.png"), 1);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0], first.get());
    EXPECT_TRUE(faulted.empty());
    EXPECT_TRUE(first->IsLoaded());
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(first->IsSupported);
    ASSERT_TRUE(first->Texture);
    EXPECT_EQ(first->Texture->w, 3);
    EXPECT_EQ(first->Texture->h, 2);
    EXPECT_EQ(first->Path, (CacheFolder() / "a.png").string());
    EXPECT_EQ(data.Read("data/DownloadCache/a.png"), png) << "the answer is kept in the folder";
    // Later requests are served from memory.
    auto third = manager->Download(Image("a.png"));
    EXPECT_EQ(third, first);
    // A few more frames give a wrongly started second fetch the chance to show up in the hit
    // count.
    Step(3);
    EXPECT_EQ(server.Hits("/a.png"), 1);
}

TEST_F(DownloadManagerTest, AKeptCopyIsReadFromTheFolderAndNotWrittenAgain) {
    fs::path kept = CacheFolder() / "b.png";
    {
        std::ofstream out(kept, std::ios::binary);
        out << png;
    }
    // The copy is dated a day back so that a rewrite would show in its time; with a fresh file the
    // two times could be too close to tell apart.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(kept, old);
    auto image = manager->Download(Image("b.png"));
    StepUntilIdle();
    EXPECT_EQ(server.Hits("/b.png"), 0) << "nothing is fetched for a kept copy";
    EXPECT_TRUE(image->IsLoaded());
    EXPECT_TRUE(image->IsSupported);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(fs::last_write_time(kept), old) << "the kept copy is not written again";
    EXPECT_FALSE(fs::exists(kept.string() + ".part"));
}

// The check looks at the first three bytes and is case-sensitive: "GIF" alone is refused, "GI" is
// too short to match and "gif89a" differs in case, so both pass, as does empty input. Support is
// separate from loading: a fetched GIF completes and is loaded, yet is marked as not supported.
TEST_F(DownloadManagerTest, PicturesBeginningWithGifAreNotSupported) {
    struct Case {
        std::string bytes;
        bool supported;
    };
    for (const Case& c : {Case{"GIF89a", false}, Case{"GIF", false}, Case{"GI", true}, Case{"gif89a", true},
                          Case{"\x89PNG", true}, Case{"", true}})
        EXPECT_EQ(DynamicImage::IsSupportedPicture({c.bytes.begin(), c.bytes.end()}), c.supported) << c.bytes;

    auto gif = manager->Download(Image("anim.gif"));
    auto notAPicture = Image("text.png");
    manager->Download(notAPicture);
    StepUntilIdle();
    EXPECT_TRUE(gif->IsLoaded()) << "the fetch itself succeeded";
    EXPECT_FALSE(gif->IsSupported);
    EXPECT_TRUE(notAPicture->IsLoaded());
    EXPECT_FALSE(notAPicture->IsSupported) << "bytes that decode to no picture";
    EXPECT_FALSE(notAPicture->Texture);
    EXPECT_EQ(completed.size(), 2u);
}

// A 404 raises Fault once and Updated once, with the file already reading as not loaded inside the
// handler. The failed object stays in memory, so asking for the name again returns it without a
// new request or a second fault.
TEST_F(DownloadManagerTest, AFailedFetchFaultsAndIsNotTriedAgain) {
    auto missing = Image("missing.png");
    int updates = 0;
    missing->Updated.Add([&](DynamicFile& f) {
        ++updates;
        EXPECT_FALSE(f.IsLoaded());
    });
    manager->Download(missing);
    StepUntilIdle();
    ASSERT_EQ(faulted.size(), 1u);
    EXPECT_EQ(faulted[0], missing.get());
    EXPECT_TRUE(completed.empty());
    EXPECT_FALSE(missing->IsLoaded());
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(fs::exists(CacheFolder() / "missing.png")) << "nothing kept for a failed fetch";
    EXPECT_EQ(manager->Download(Image("missing.png")), missing) << "the failed file stays cached";
    Step(3);
    EXPECT_EQ(server.Hits("/missing.png"), 1);
    EXPECT_EQ(faulted.size(), 1u);
}

TEST_F(DownloadManagerTest, AFetchThatDoesNotAnswerInTimeFaults) {
    EnableAllLogChannels();
    // Frames advance the clock by 1/60 s, so 20 frames stay under the half second and 40 pass it.
    // The server holds this path until TearDown releases it, which is why StepUntilIdle, with its
    // real waiting, is not used here.
    manager->DownloadTimeout = 0.5f;
    auto slow = manager->Download(Image("slow/c.png"));
    Step(20); // 0.33 s
    EXPECT_TRUE(faulted.empty());
    EXPECT_EQ(manager->DownloadQueue().size(), 1u);
    Step(20); // 0.67 s
    ASSERT_EQ(faulted.size(), 1u);
    EXPECT_FALSE(slow->IsLoaded());
    EXPECT_TRUE(manager->DownloadQueue().empty());
    EXPECT_TRUE(Logged("Unable to load url")) << "the reason is logged";
}

TEST_F(DownloadManagerTest, AServerThatIsNotThereFaults) {
    // Replaces the server's address with a port where no server is expected, so the connection
    // itself fails and no HTTP status ever arrives. SetUp restores the address for the next test.
    TestImageCommand::BaseUrl = "http://127.0.0.1:1";
    auto image = manager->Download(Image("a.png"));
    StepUntilIdle();
    EXPECT_EQ(faulted.size(), 1u);
    EXPECT_FALSE(image->IsLoaded());
}

TEST_F(DownloadManagerTest, NoRequestedNameReachesOutsideTheCacheFolder) {
    std::set<std::string> names;
    // "a/b.png" and "a_b.png" are both listed because simply turning slashes into underscores
    // would give them one file. The empty name and the dot names check that the result is never
    // empty, hidden or a folder reference.
    for (const char* name : {"../outside.png", "../../etc/passwd", "/tmp/abs.png", "a/b.png", "a_b.png", "..",
                             ".", "", ".hidden", "a\\b.png", "sub/../../x", "\xc3\xa9.png"}) {
        std::string kept = DownloadManager::CacheFileName(name);
        fs::path path = CacheFolder() / kept;
        EXPECT_EQ(path.parent_path(), CacheFolder()) << name;
        EXPECT_EQ(kept.find('/'), std::string::npos) << name;
        EXPECT_NE(kept.front(), '.') << name;
        EXPECT_TRUE(names.insert(kept).second) << "two names share the kept file " << kept;
    }
    EXPECT_EQ(DownloadManager::CacheFileName("a_b.png"), "a_b.png") << "plain names are kept as they are";

    // A fetch under an escaping name is kept inside the folder.
    auto escaping = manager->Download(Image("../outside.png"));
    StepUntilIdle();
    EXPECT_FALSE(fs::exists(data.Path() / "data" / "outside.png"));
    EXPECT_TRUE(escaping->IsLoaded());
    EXPECT_EQ(fs::path(escaping->Path).parent_path(), CacheFolder());
    EXPECT_TRUE(fs::exists(escaping->Path));
    size_t files = 0;
    // The iterator does not descend, and the cache folder itself is no regular file, so only files
    // lying directly beside it are counted.
    for (auto& entry : fs::directory_iterator(data.Path() / "data"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 0u) << "nothing written beside the cache folder";
}

} // namespace ZoltTest
