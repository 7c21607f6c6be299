/*
 * Checks how AdsManager obtains an advertising service from its factory, hands it the id from the
 * deployment settings and asks it for adverts. Each test points the settings at a file and
 * installs a factory before it first touches the manager. The factory makes fakes that write into
 * a record owned by the fixture, and the tests read that record afterwards.
 */
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include "app/AdsManager.h"
#include "data/DeploymentSettings.h"

#include "engine/GameObject.h"

#include <filesystem>

using Zolt::Services::AdsManager;
using Zolt::Services::IAdvertisingService;

namespace {

/// Records what the manager asks of the service.
struct Calls {
    // The ids in call order; the length is also the number of Initialize calls.
    std::vector<std::string> Initialized;
    int Shown = 0;
};

class FakeService : public IAdvertisingService {
public:
    FakeService(Calls& calls, bool supported, bool ready)
        : _calls(calls), _supported(supported), _ready(ready) {}
    bool IsSupported() const override { return _supported; }
    void Initialize(const std::string& gameId) override { _calls.Initialized.push_back(gameId); }
    bool IsReady() const override { return _ready; }
    void Show() override { ++_calls.Shown; }

private:
    // A reference to the fixture's record: the fake is handed over as a unique_ptr and may be
    // destroyed with its manager, while the counts must stay readable.
    Calls& _calls;
    bool _supported, _ready;
};

class AdsManagerTest : public ZoltTest::TestWorld {
protected:
    // The factory and the settings path are static and would carry over into the next test. The
    // factory also captures `this`, which dangles once the fixture is gone.
    void TearDown() override {
        TestWorld::TearDown();
        AdsManager::SetServiceFactory({});
        Quarnix::Data::DeploymentSettings::SetPath({});
    }
    void UseSettings(const std::string& json) {
        folder.Write("settings.json", json);
        Quarnix::Data::DeploymentSettings::SetPath(folder / "settings.json");
    }
    // The two flags are captured by value because the factory runs later, after this call has
    // returned.
    void Install(bool supported, bool ready) {
        AdsManager::SetServiceFactory(
            [this, supported, ready] { return std::make_unique<FakeService>(calls, supported, ready); });
    }
    ZoltTest::TempFolder folder;
    Calls calls;
};

TEST_F(AdsManagerTest, TheShippedSettingsGiveTheServiceASevenDigitId) {
    Quarnix::Data::DeploymentSettings::SetPath(std::filesystem::path(ZOLT_TEST_ASSETS_DIR) / "settings.json");
    Install(true, true);
    AdsManager::Instance()->Initialize();
    // ASSERT rather than EXPECT, since the checks below index element 0. One entry is expected
    // even though Initialize was also called by hand.
    ASSERT_EQ(calls.Initialized.size(), 1u);
    EXPECT_EQ(calls.Initialized[0].size(), 7u);
    EXPECT_EQ(calls.Initialized[0].find_first_not_of("0123456789"), std::string::npos)
        << calls.Initialized[0];
}

TEST_F(AdsManagerTest, AnAdvertIsShownOnlyBySupportedReadyService) {
    struct Case {
        const char* name;
        bool installed, supported, ready;
        size_t initialized;
        int shown;
    };
    // The unsupported row is ready on purpose, so only the support check can hold the advert back.
    // The third row separates the two steps: the service is initialised but shows nothing.
    const Case cases[] = {
        {"no service on this platform", false, false, false, 0, 0},
        {"unsupported", true, false, true, 0, 0},
        {"supported, nothing ready", true, true, false, 1, 0},
        {"supported and ready", true, true, true, 1, 1},
    };
    UseSettings(R"({"AdvertAppId": "1234567"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls = {};
        AdsManager::SetServiceFactory({});
        if (c.installed) Install(c.supported, c.ready);
        // The manager from the row before was built with that row's factory, so it is destroyed at
        // once and the next Instance() starts afresh. Exists() is asked first so that no manager
        // is created only to be destroyed.
        if (AdsManager::Exists()) Engine::DestroyImmediate(&AdsManager::Instance()->GetGameObject());
        AdsManager* ads = AdsManager::Instance();
        EXPECT_EQ(ads->Service() != nullptr, c.installed && c.supported);
        ads->ShowInterstitialAd();
        // Nothing here calls Initialize by hand, so a count of 1 comes from the manager itself.
        EXPECT_EQ(calls.Initialized.size(), c.initialized);
        if (c.initialized) {
            EXPECT_EQ(calls.Initialized[0], "1234567");
        }
        EXPECT_EQ(calls.Shown, c.shown);
    }
}

TEST_F(AdsManagerTest, WithoutAnIdTheServiceIsGivenAnEmptyOne) {
    // The file is valid but has no AdvertAppId. The service is still initialised, with an empty
    // id, rather than skipped.
    UseSettings(R"({"EncryptionSalt": "x"})");
    Install(true, true);
    EXPECT_EQ(AdsManager::Instance()->appId(), "");
    ASSERT_EQ(calls.Initialized.size(), 1u);
    EXPECT_EQ(calls.Initialized[0], "");
}

} // namespace
