/*
 * Checks how a JSON config shipped under the assets folder is fetched by a component's routine and
 * handed to a callback. The fixture points the engine at a temporary folder, writes files there
 * and collects results in `loaded` and `errors`. A test ships a file, calls Load, steps a few
 * frames and then reads both vectors, because nothing arrives inside the call. Other tests cover
 * how the address is built and how a load ends when its file or its component is gone.
 */
#include "data/JSonSerializationPolicy.h"
#include "data/StreamingConfig.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace ZoltTest {

using namespace Quarnix::Data;
using namespace Quarnix::Data::Serialization;

// Restored is left out of the field list, so it counts the calls of the hook and is not read from
// the JSON.
class Texts : public Zolt::Configs::StreamingConfig<Texts, JSonSerializationPolicy> {
public:
    Texts() : StreamingConfig("Texts") {}
    std::string Hello = "Hello";
    int Restored = 0;
    void OnRestored() override { ++Restored; }
    QX_FIELDS(Texts, Hello)
};

class Loader : public Engine::Component {};

class StreamingConfigTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Engine::Application::SetAssetsPath(dir / "assets");
        Engine::Application::SetPersistentDataPath(dir / "Data");
        loader = Engine::GameObject::Create("Loader")->AddComponent<Loader>();
    }
    void TearDown() override {
        // The paths belong to Application, not to the fixture; unless emptied they would carry
        // over into the next test.
        Engine::Application::SetAssetsPath({});
        Engine::Application::SetPersistentDataPath({});
        TestWorld::TearDown();
    }
    void Ship(const std::string& name, const std::string& text) {
        dir.Write("assets/StreamingAssets/Configs/" + name, text);
    }
    void Load(const std::string& name, bool withErrorCallback = true) {
        std::function<void(const std::string&)> onError;
        if (withErrorCallback) onError = [this](const std::string& e) { errors.push_back(e); };
        Texts::LoadStreamedConfig(
            *loader, name, [this](std::shared_ptr<Texts> t) { loaded.push_back(t); }, onError);
    }

    TempFolder dir;
    Loader* loader = nullptr;
    std::vector<std::shared_ptr<Texts>> loaded;
    std::vector<std::string> errors;
};

TEST_F(StreamingConfigTest, AShippedConfigArrivesOnALaterFrameWithItsShippedPath) {
    Ship("English.json", R"({"Hello":"Hi there"})");
    Load("English");
    EXPECT_TRUE(loaded.empty()) << "the load is asynchronous";
    Step(2);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->Hello, "Hi there");
    EXPECT_EQ(loaded[0]->Restored, 1);
    EXPECT_EQ(loaded[0]->ConfigPath(), (dir / "assets/StreamingAssets/Configs/English.json").string());
    EXPECT_TRUE(errors.empty());
}

TEST_F(StreamingConfigTest, TheAddressGetsOneFilePrefix) {
    std::string url = Texts::StreamedConfigUrl("English");
    EXPECT_EQ(url, "file:///" + (dir / "assets/StreamingAssets/Configs/English.json").string());
    EXPECT_EQ(ConfigHelper::ToFileUrl("jar:file:///data/app.apk!/assets/Configs/English.json", "file:///"),
              "jar:file:///data/app.apk!/assets/Configs/English.json");
    EXPECT_EQ(ConfigHelper::ToFileUrl("/shipped/Game.json", "file://"), "file:///shipped/Game.json");
}

TEST_F(StreamingConfigTest, AShippedFolderThatIsAlreadyAnAddressIsUsedUnchanged) {
    Engine::Application::SetAssetsPath("file://" + (dir / "assets").string());
    Ship("English.json", R"({"Hello":"from an address"})");
    EXPECT_EQ(Texts::StreamedConfigUrl("English").rfind("file://", 0), 0u);
    // Searching from index 1 skips the prefix at index 0, so a hit would be a second one.
    EXPECT_EQ(Texts::StreamedConfigUrl("English").find("file://", 1), std::string::npos);
    Load("English");
    Step(2);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->Hello, "from an address");
}

TEST_F(StreamingConfigTest, AnInstallFolderWithPercentSignsOrBlanksFindsItsFiles) {
    // Folder names that look like escapes: decoded once too often, "%41" turns into "A" and
    // "%2e%2e" into "..", and the file is no longer found.
    for (const char* folder : {"zolt%41", "my games/zolt 100%", "%2e%2e"}) {
        Engine::Application::SetAssetsPath(dir / folder / "assets");
        dir.Write(std::string(folder) + "/assets/StreamingAssets/Configs/English.json",
                  R"({"Hello":"found"})");
        loaded.clear();
        errors.clear();
        Load("English");
        Step(2);
        ASSERT_EQ(loaded.size(), 1u) << folder << (errors.empty() ? "" : ": " + errors[0]);
        EXPECT_EQ(loaded[0]->Hello, "found");
    }
}

TEST_F(StreamingConfigTest, AMissingFileReportsTheFetchErrorAndNothingElse) {
    Load("Klingon");
    Step(3);
    EXPECT_TRUE(loaded.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Klingon.json"), std::string::npos) << errors[0];
}

TEST_F(StreamingConfigTest, WithoutAnErrorCallbackAMissingFileIsIgnored) {
    Load("Klingon", false);
    Step(3);
    EXPECT_TRUE(loaded.empty());
    // Calling an empty std::function throws, which would show up here as a logged exception.
    EXPECT_TRUE(Lines(Engine::LogType::Exception).empty());
}

TEST_F(StreamingConfigTest, AFileThatIsNotTheConfigRaisesInTheRoutineAndCallsNoCallback) {
    // This is valid JSON with a number where a string belongs, so the fetch succeeds and the
    // failure comes while the text is read into the object.
    Ship("Broken.json", R"({"Hello":42})");
    Load("Broken");
    Step(3);
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(Logged("$.Hello")) << "the engine logs the routine's failure";
}

TEST_F(StreamingConfigTest, DestroyingTheLoaderFirstEndsTheLoadWithoutCallbacks) {
    Ship("English.json", R"({"Hello":"Hi"})");
    Load("English");
    Load("Klingon");
    // Both loads are still pending here, one that would succeed and one that would fail, so
    // neither callback may run. `loader` dangles from this point on.
    Engine::DestroyImmediate(&loader->GetGameObject());
    Step(3);
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(errors.empty());
}

} // namespace ZoltTest
