/*
 * Drives the picture loader through real HTTP downloads against a loopback stub and checks what a
 * slot shows and what lands on disk. A test gives a slot an address, then steps frames by hand
 * while downloads, file writes and decodes progress, and compares the top-left pixel of the slot's
 * texture with a known colour. The persistent data path points at a temporary folder for the
 * length of a test, so file counts start from nothing. Held addresses keep a download open until
 * the stub is released, which makes the ordering, limit and expiry cases repeatable. The file name
 * rules are checked separately, without a world.
 */
#include "backend/PictureLoaderController.h"
#include "backend/RemotePictureComponent.h"

#include "PictureStub.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/WebRequest.h"
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>

namespace ZoltTest {

using Quarnix::Net::PictureLoader::PictureLoaderController;
using Quarnix::Net::PictureLoader::RemotePictureComponent;

namespace fs = std::filesystem;

constexpr const char* kDefault = "Avatars/Default";
// Alpha is the top byte, then red, green and blue. These values must equal the entries in
// PictureStub::Colours, because the tests compare whole pixels exactly.
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kRed = 0xFFFF0000;

class PictureLoaderTest : public TestWorld {
protected:
    // The old data path is saved before it is replaced, so TearDown can put it back for whichever
    // test runs next.
    void SetUp() override {
        TestWorld::SetUp();
        _oldData = Engine::Application::PersistentDataPath();
        Engine::Application::SetPersistentDataPath(data.Path());
    }
    void TearDown() override {
        stub.Release(); // the world waits for its downloads when it goes
        TestWorld::TearDown();
        Engine::Application::SetPersistentDataPath(_oldData);
    }

    // Builds an object holding an image with the default texture path and, after it, the picture
    // component. The hidden flag is set before the slot is returned, so it is in place before a
    // test asks for a picture.
    RemotePictureComponent* Slot(bool defaultIsHidden = false) {
        auto* object = Engine::GameObject::Create("Avatar");
        auto* image = object->AddComponent<Engine::Image>();
        image->TexturePath = kDefault;
        auto* slot = object->AddComponent<RemotePictureComponent>();
        slot->_defaultIsHidden = defaultIsHidden;
        return slot;
    }

    /// Steps frames until `done`, waiting for web answers in between (never sleeping).
    bool StepUntil(const std::function<bool()>& done, int frames = 300) {
        // The condition is tested before each frame and once more after the last, so a condition
        // that already holds costs no frame and one met by the final step still counts. The 50 ms
        // wait applies only while a web request is pending; decode work just gets more frames.
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            auto& web = Engine::WebRequestSystem::Current();
            if (web.PendingCount() > 0) web.WaitForAnswer(std::chrono::milliseconds(50));
            Step();
        }
        return done();
    }

    // Returns 0 when there is no image or no texture. That cannot be confused with a stub picture,
    // since the stub's colours all have alpha FF. One pixel is enough because those pictures are a
    // single flat colour.
    static std::uint32_t Shown(RemotePictureComponent* slot) {
        auto* image = slot->Image();
        return image && image->Texture ? image->Texture->PixelAt(0, 0) : 0;
    }

    fs::path Folder() const { return data.Path() / "LoadedPictures"; }
    std::size_t StoredFiles() const {
        std::size_t n = 0;
        // With the error code overload a missing folder gives an empty iteration and a count of 0
        // instead of an exception, so this can be called before the loader has made the folder.
        std::error_code ec;
        for (auto& e : fs::directory_iterator(Folder(), ec))
            n += e.is_regular_file() ? 1 : 0;
        return n;
    }

    // Members are destroyed in reverse order, so the stub joins its server thread before the
    // folder object goes.
    TempFolder data;
    PictureStub stub;

private:
    fs::path _oldData;
};

TEST_F(PictureLoaderTest, APictureIsStoredAndDecodedAtTheAskedSize) {
    auto* slot = Slot();
    // The height comes first: 40 is expected as Height() and 24 as Width(). Unequal numbers make a
    // swap of the two visible.
    slot->LoadPicture(stub.Url("/solid/blue"), 40, 24);
    EXPECT_EQ(slot->Image()->TexturePath, kDefault) << "the default shows while the picture is on its way";
    EXPECT_FALSE(slot->Image()->Texture);
    ASSERT_TRUE(StepUntil([&] { return Shown(slot) == kBlue && slot->Image()->Texture->Width() == 24; }));
    EXPECT_EQ(slot->Image()->Texture->Height(), 40);
    EXPECT_TRUE(slot->Image()->Enabled());
    EXPECT_EQ(StoredFiles(), 1u);
    EXPECT_EQ(stub.Requests().size(), 1u);

    // Another slot asking for the same address later in the run is served from the file.
    auto* second = Slot();
    // The size differs from the first request on purpose: the stored file serves any size, and
    // only the decode depends on it.
    second->LoadPicture(stub.Url("/solid/blue"), 16);
    ASSERT_TRUE(StepUntil([&] { return Shown(second) == kBlue; }));
    EXPECT_EQ(stub.Requests().size(), 1u) << "no second download";
}

TEST_F(PictureLoaderTest, ASlotAskingForAThenBShowsOnlyBWhileAIsStillStored) {
    auto* slot = Slot();
    slot->LoadPicture(stub.Url("/held/red"), 16);
    Step(6); // A's download starts
    ASSERT_EQ(PictureLoaderController::Instance()->DownloadsUnderWay(), 1u);
    slot->LoadPicture(stub.Url("/solid/blue"), 16);
    auto* loader = PictureLoaderController::Instance();
    // Waits for B's colour, an empty decode queue and B's file together. Once all three hold, a
    // later change in the slot could only come from A.
    ASSERT_TRUE(StepUntil(
        [&] { return Shown(slot) == kBlue && loader->WaitingForDecode() == 0 && StoredFiles() == 1; }));
    Step(6); // B is shown from its file too: nothing of B is left to come
    stub.Release();
    ASSERT_TRUE(StepUntil([&] { return StoredFiles() == 2; }))
        << "A's download completes and stores its file";
    // The stored file only proves that A's download ended. These frames leave time for a decode of
    // A to reach the slot, if one were wrongly queued.
    Step(30);
    EXPECT_EQ(Shown(slot), kBlue) << "A never replaces B";
    EXPECT_EQ(slot->Url(), stub.Url("/solid/blue"));
}

TEST_F(PictureLoaderTest, AskingAgainForTheSameAddressChangesNothing) {
    auto* slot = Slot();
    slot->LoadPicture(stub.Url("/solid/blue"), 16);
    ASSERT_TRUE(StepUntil([&] { return Shown(slot) == kBlue; }));
    slot->LoadPicture(stub.Url("/solid/blue"), 16);
    // No frame is stepped between the call and this check, so even a brief return to the default
    // would be caught. The two queue counts then show that no work was added.
    EXPECT_EQ(Shown(slot), kBlue) << "the picture stays, no default in between";
    EXPECT_EQ(PictureLoaderController::Instance()->WaitingForDownload() +
                  PictureLoaderController::Instance()->WaitingForDecode(),
              0u);
}

TEST_F(PictureLoaderTest, NoAddressShowsTheDefaultOrHidesTheSlot) {
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "default hidden" : "default shown");
        auto* slot = Slot(hidden);
        slot->LoadPicture(stub.Url("/solid/red"), 16);
        ASSERT_TRUE(StepUntil([&] { return Shown(slot) == kRed; }));
        EXPECT_TRUE(slot->Image()->Enabled()) << "a picture shows even in a slot that hides its default";
        slot->SetUrl("");
        // One check covers both modes: with a visible default the texture must be gone, and with a
        // hidden default the image must be disabled. The next line then pins down which of the two
        // applies.
        EXPECT_FALSE(slot->Image()->Texture && slot->Image()->Enabled());
        EXPECT_EQ(slot->Image()->Enabled(), !hidden);
        if (!hidden) {
            EXPECT_EQ(slot->Image()->TexturePath, kDefault);
        }
        EXPECT_EQ(slot->Url(), "");
    }
}

TEST_F(PictureLoaderTest, AFailedDownloadShowsTheDefaultAndIsLogged) {
    EnableAllLogChannels();
    auto* slot = Slot();
    slot->LoadPicture(stub.Url("/solid/nobody"), 16);
    // The stub answers 404 for a name outside its colours. The slot looks the same before and
    // after the failure, so the log line is the only sign to wait for.
    ASSERT_TRUE(
        StepUntil([&] { return Logged("Unable to load url " + stub.Url("/solid/nobody") + ". Error:"); }));
    Step(10);
    EXPECT_FALSE(slot->Image()->Texture);
    EXPECT_EQ(slot->Image()->TexturePath, kDefault);
    EXPECT_EQ(StoredFiles(), 0u);
}

TEST_F(PictureLoaderTest, ADestroyedSlotGetsNothingAndOthersStillLoad) {
    auto* gone = Slot();
    auto* kept = Slot();
    gone->LoadPicture(stub.Url("/solid/red"), 16);
    kept->LoadPicture(stub.Url("/solid/blue"), 16);
    Engine::Destroy(&gone->GetGameObject());
    // Two stored files mean the destroyed slot's download still ran to its end: the file belongs
    // to the address, not to the slot that asked.
    ASSERT_TRUE(StepUntil([&] { return Shown(kept) == kBlue && StoredFiles() == 2; }));
}

TEST_F(PictureLoaderTest, TheFolderIsEmptiedAtTheFirstRequestOfTheRunOnly) {
    fs::create_directories(Folder() / "kept-folder");
    data.Write("LoadedPictures/old.png", "old bytes");
    auto* slot = Slot();
    EXPECT_TRUE(fs::exists(Folder() / "old.png")) << "nothing is touched before a picture is asked for";
    slot->LoadPicture(stub.Url("/solid/red"), 16);
    // Checked before any frame is stepped, so the emptying has to happen inside the first
    // LoadPicture call.
    EXPECT_FALSE(fs::exists(Folder() / "old.png"));
    EXPECT_TRUE(fs::is_directory(Folder() / "kept-folder")) << "only files are removed";
    ASSERT_TRUE(StepUntil([&] { return StoredFiles() == 1; }));
    Slot()->LoadPicture(stub.Url("/solid/blue"), 16);
    ASSERT_TRUE(StepUntil([&] { return StoredFiles() == 2; })) << "later requests keep the stored pictures";
}

TEST_F(PictureLoaderTest, TheFolderIsMadeWhenMissing) {
    Slot()->LoadPicture(stub.Url("/solid/red"), 16);
    // The folder must exist as soon as the call returns, before a download has had a frame to
    // finish in.
    EXPECT_TRUE(fs::is_directory(Folder()));
}

TEST(PictureFileNames, StayInsideThePictureFolder) {
    struct Case {
        std::string url;
        std::string name;
    };
    // Separators, colons, question marks, wildcards, quotes, angle brackets, pipes and control
    // characters are dropped, while dots, = and & stay. Dots left among other characters are
    // harmless to the path, as in "....etcpasswd", but ".." alone would name the parent folder and
    // so becomes empty.
    const Case cases[] = {
        {"http://127.0.0.1:7350/abc/picture?type=square&width=128&height=128",
         "http127.0.0.17350abcpicturetype=square&width=128&height=128"},
        {"../../etc/passwd", "....etcpasswd"},
        {"..\\..\\boot.ini", "....boot.ini"},
        {"a<b>c:d\"e|f*g", "abcdefg"},
        {std::string("tab\there\nnew"), "tabherenew"},
        {"..", ""},
        {"/", ""},
    };
    for (const Case& c : cases) {
        std::string name = PictureLoaderController::FileNameOf(c.url);
        EXPECT_EQ(name, c.name) << c.url;
        EXPECT_EQ(name.find('/'), std::string::npos);
    }
}

TEST(PictureFileNames, LongAddressesAreShortenedAndKeptApart) {
    // Each full address has 426 characters (24 + 400 + 2) and the two differ only in the last one.
    // Cutting both at 200 would give equal names, so the shortened name has to depend on the whole
    // address.
    std::string base = "http://pictures.example/" + std::string(400, 'x');
    std::string a = PictureLoaderController::FileNameOf(base + "/a");
    std::string b = PictureLoaderController::FileNameOf(base + "/b");
    EXPECT_LE(a.size(), 200u);
    EXPECT_LE(b.size(), 200u);
    EXPECT_NE(a, b);
}

TEST_F(PictureLoaderTest, PicturePathsAreInsideTheFolder) {
    auto* loader = PictureLoaderController::Instance();
    for (const char* url : {"../../x", "http://h/a/b/c", "....//....//y"}) {
        fs::path path = loader->GetPicturePath(url);
        EXPECT_EQ(path.parent_path(), Folder()) << url;
        EXPECT_EQ(path.extension(), ".png");
    }
    auto* slot = Slot();
    // Slashes are all dropped, which leaves an empty name and therefore no file to store under.
    slot->LoadPicture("///", 16);
    Step(10);
    EXPECT_EQ(slot->Image()->TexturePath, kDefault) << "an address with no usable name shows the default";
    EXPECT_EQ(StoredFiles(), 0u);
}

TEST_F(PictureLoaderTest, AtMostFiveDownloadsRunAtOnceNewestFirst) {
    std::vector<RemotePictureComponent*> slots;
    const char* names[] = {"red", "blue", "green", "red", "blue", "green", "red"};
    for (int i = 0; i < 7; ++i) {
        slots.push_back(Slot());
        // The n parameter makes all seven addresses different although colours repeat; equal
        // addresses could share one download and spoil the count.
        slots.back()->LoadPicture(stub.Url(std::string("/held/") + names[i]) + "?n=" + std::to_string(i), 16);
    }
    Step(6);
    auto* loader = PictureLoaderController::Instance();
    EXPECT_EQ(loader->DownloadsUnderWay(), 5u);
    EXPECT_EQ(loader->WaitingForDownload(), 2u);
    // The loader's count says five were started, not that they reached the server, so the test
    // waits for their arrival before reading the list.
    ASSERT_TRUE(stub.WaitForRequests(5));
    auto requests = stub.Requests();
    ASSERT_EQ(requests.size(), 5u);
    // A set is compared because the five run in parallel and may arrive in any order. Requests 2
    // to 6 are the newest five; 0 and 1 stay queued.
    std::set<std::string> first(requests.begin(), requests.end());
    EXPECT_EQ(first, (std::set<std::string>{"/held/green?n=2", "/held/red?n=3", "/held/blue?n=4",
                                            "/held/green?n=5", "/held/red?n=6"}))
        << "the five newest requests go first";
    stub.Release();
    ASSERT_TRUE(StepUntil([&] {
        for (auto* s : slots)
            if (!Shown(s)) return false;
        return true;
    }));
    EXPECT_LE(stub.MostAtOnce(), 5);
    // The two oldest waited: they were the last to be asked of the server.
    EXPECT_EQ(Shown(slots[0]), kRed);
    EXPECT_EQ(Shown(slots[1]), kBlue);
}

TEST_F(PictureLoaderTest, ADownloadPastItsExpiryIsGivenUpAndTriedOnceMore) {
    EnableAllLogChannels();
    auto* slot = Slot();
    slot->LoadPicture(stub.Url("/held/red"), 16);
    auto* loader = PictureLoaderController::Instance();
    Step(6);
    ASSERT_EQ(loader->DownloadsUnderWay(), 1u);
    Step(4 * 60); // 4 s: not yet expired
    EXPECT_EQ(loader->DownloadsUnderWay(), 1u);
    // By now 6 + 240 + 70 = 316 frames have passed, about 5.27 s at 60 frames a second, so the
    // first attempt has expired but the second has barely begun.
    Step(70); // past 5 s: given up and started again at once
    ASSERT_TRUE(stub.WaitForRequests(2)) << "the request is put back and fetched again";
    EXPECT_EQ(loader->DownloadsUnderWay(), 1u);
    Step(5 * 60 + 10);
    EXPECT_EQ(loader->DownloadsUnderWay(), 0u) << "the second expiry ends it";
    EXPECT_EQ(loader->WaitingForDownload(), 0u);
    EXPECT_TRUE(Logged("Unable to load url " + stub.Url("/held/red") + ". Error:no answer in time"));
    EXPECT_EQ(slot->Image()->TexturePath, kDefault);
    stub.Release();
    // Both held answers may now arrive. The result is not checked here; the assertions below show
    // that neither answer reaches the slot and that no third request was sent.
    StepUntil([] { return Engine::WebRequestSystem::Current().PendingCount() == 0; });
    Step(10);
    EXPECT_FALSE(slot->Image()->Texture) << "a late answer of a given-up download is dropped";
    EXPECT_EQ(stub.Requests().size(), 2u);
}

TEST_F(PictureLoaderTest, APlayersPictureFromTheSignInProvider) {
    ServerProcess server;
    OnlinePlayer player(server.Settings());
    player.SignUp("Pictured");
    auto* slot = Slot();
    // The provider is asked for a 64 pixel picture and the slot for 48, so a width of 48 proves
    // the picture was scaled on decoding.
    slot->SetUrl(player.Identity.PictureUrl(player.IdentityId, 64), 48);
    ASSERT_TRUE(StepUntil([&] { return slot->Image()->Texture && slot->Image()->Texture->Width() == 48; }));
    EXPECT_EQ(StoredFiles(), 1u);
    // The initials are drawn on a coloured square: the picture is not one flat colour.
    const auto& texture = *slot->Image()->Texture;
    std::set<std::uint32_t> colours;
    // Sampling every fourth pixel of a 48 pixel square reads 12 × 12 = 144 points.
    for (int y = 0; y < texture.Height(); y += 4)
        for (int x = 0; x < texture.Width(); x += 4)
            colours.insert(texture.PixelAt(x, y));
    EXPECT_GT(colours.size(), 1u);
    EXPECT_EQ(texture.PixelAt(1, 1) >> 24, 0xFFu) << "an opaque picture";
}

} // namespace ZoltTest
