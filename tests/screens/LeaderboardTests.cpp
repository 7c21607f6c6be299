/*
 * Plays the leaderboard screen against a server process that belongs to the fixture. A test first
 * seeds players with totals and pictures, launches to the menu, installs one seeded player's
 * backend client as the session and then clicks the leaderboard button; the session has to be in
 * before that click. From there frames are stepped, with short waits on pending requests, until
 * the data is in. The checks read row texts, the model behind the tabs and the colour of drawn
 * pixels.
 */
#include "ScreensFixture.h"

#include "backend/BackendSession.h"
#include "backend/RemotePictureComponent.h"
#include "look/NotificationPopupController.h"
#include "screens/LeaderboardSceneController.h"
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"

#include "engine/render/Text.h"

#include <chrono>
#include <filesystem>
#include <memory>

using namespace Zolt::UI;
using Quarnix::Net::PictureLoader::RemotePictureComponent;
using Quarnix::Social::BackendSession;
using Zolt::Online::Done;
using Zolt::Online::Result;

namespace {

class LeaderboardTest : public ZoltTest::ScreensTest {
protected:
    // The session is dropped first because it shares ownership of a player; after that, clearing
    // the list lets go of the fixture's own references while the server member still exists.
    void TearDown() override {
        BackendSession::Install(nullptr);
        players.clear();
        ZoltTest::ScreensTest::TearDown();
    }

    /// A player with a name, a picture and both totals on the server.
    std::shared_ptr<ZoltTest::OnlinePlayer> Seed(const std::string& name, int goals, int wins) {
        auto p = std::make_shared<ZoltTest::OnlinePlayer>(server.Settings());
        p->SignUp(name);
        int answered = 0;
        bool ok = true;
        // A failed answer is counted too, so a refusal ends the wait below and shows up in the
        // check on ok instead of as a missing answer.
        auto count = [&](const Result<Done>& r) {
            ++answered;
            ok = ok && r.Ok;
        };
        p->Backend.UpdateDisplayName(name, count);
        p->Backend.UpdateAvatarUrl(p->Identity.PictureUrl(p->IdentityId, 128), count);
        // The totals go in through the server object and do not raise the count, which is why the
        // wait is for 2 answers and not 4.
        server.SetStatistic("zolt.goals_difference", p->PlayerId, goals);
        server.SetStatistic("zolt.wins_difference", p->PlayerId, wins);
        EXPECT_TRUE(ZoltTest::Pump({}, {&p->Backend}).Until([&] { return answered == 2; }));
        EXPECT_TRUE(ok) << name;
        players.push_back(p);
        return p;
    }
    void SignIn(const std::shared_ptr<ZoltTest::OnlinePlayer>& p) {
        // The aliasing constructor gives a pointer to the Backend member that shares ownership of
        // the whole player, so the client cannot outlive the object it is part of.
        BackendSession::Install(std::shared_ptr<Zolt::Online::BackendClient>(p, &p->Backend));
    }
    // May be null while the scene is not up. WaitForBoards checks for that; the other helpers
    // dereference the result at once, so they belong after that wait.
    Leaderboard::LeaderboardSceneController* Board() const {
        return Find<Leaderboard::LeaderboardSceneController>();
    }
    /// Steps until the leaderboard scene runs and both of its leaderboards are in.
    bool WaitForBoards() {
        return StepUntilAnswered([&] {
            auto* b = Board();
            return b && b->BoardAt(0).Loaded && b->BoardAt(1).Loaded;
        });
    }
    /// Steps until every picture slot of the shown rows has its picture.
    bool WaitForPictures() {
        return StepUntilAnswered([&] {
            auto slots = Engine::FindObjectsOfType<RemotePictureComponent>();
            // Without this an empty scene would pass, as the loop would find no slot lacking a
            // picture.
            if (slots.empty()) return false;
            for (auto* s : slots)
                if (!s->Image() || !s->Image()->Texture) return false;
            return true;
        });
    }
    // Gives up after 600 frames; with waits of 20 ms that is about 12 s of waiting. The backend
    // client has priority, and web requests are waited on when it has nothing pending.
    bool StepUntilAnswered(const std::function<bool()>& done) {
        for (int i = 0; i < 600; ++i) {
            if (done()) return true;
            auto client = BackendSession::Client();
            auto& web = Engine::WebRequestSystem::Current();
            if (client && client->Pending() > 0)
                client->WaitForAnswer(std::chrono::milliseconds(20));
            else if (web.PendingCount() > 0)
                web.WaitForAnswer(std::chrono::milliseconds(20));
            Step();
        }
        // The last frame may have brought the answer, so the condition is asked once more.
        return done();
    }
    /// The names of the rows shown in the list, top first.
    std::vector<std::string> ShownNames() {
        std::vector<std::string> names;
        auto* content = &Board()->View->Content->GetGameObject();
        for (std::size_t i = 0; i < content->ChildCount(); ++i) {
            auto* row = content->Child(i);
            if (row->IsDestroyed() || !row->ActiveSelf()) continue;
            names.push_back(row->FindChild("Name")->GetComponent<Engine::Text>()->GetText());
        }
        return names;
    }
    // The first live, active child of the slot under the list, or null when there is none.
    Engine::GameObject* Pinned() {
        auto* slot = Board()->View->OwnRowSlot.Get();
        for (std::size_t i = 0; i < slot->ChildCount(); ++i)
            if (!slot->Child(i)->IsDestroyed() && slot->Child(i)->ActiveSelf()) return slot->Child(i);
        return nullptr;
    }
    /// The colour in the middle of a row's left end (its background, clear of text and picture).
    Engine::Color RowColour(Engine::GameObject* row) {
        Engine::Rect r = row->GetComponent<Engine::RectTransform>()->ScreenRect();
        // For a row at X 100, Y 200 with height 40 this reads the pixel at (112, 220).
        return FramePixel({r.X + 12, r.Y + r.Height / 2});
    }
    static bool Gold(Engine::Color c) { return c.r > 0.85f && c.g > 0.6f && c.g < 0.8f && c.b < 0.3f; }

    ZoltTest::ServerProcess server;
    // Declared after the server, so that the remaining players are destroyed before it.
    std::vector<std::shared_ptr<ZoltTest::OnlinePlayer>> players;
};

TEST_F(LeaderboardTest, BothLeaderboardsWithPicturesAndTheUsersRowLit) {
    // The two totals rank the players differently: Grace Hopper's 7 goals put her third, her 2
    // wins fourth. Her lit row is therefore child 2 on the first tab and child 3 on the second.
    Seed("Ada Lovelace", 12, 4);
    Seed("Brian Kernighan", 9, 6);
    auto me = Seed("Grace Hopper", 7, 2);
    Seed("Dennis Ritchie", 3, 5);
    Seed("Ken Thompson", -1, 1);
    Seed("Margaret Hamilton", -4, -3);
    LaunchToMenu();
    SignIn(me);
    Click(Menu()->View->BtnLeaderboard.Get());
    ASSERT_TRUE(WaitForBoards());
    EXPECT_EQ(loads["Leaderboard"], 1);
    EXPECT_EQ(Board()->SelectedTab(), 0) << "all leaderboards: the first tab";
    EXPECT_EQ(ShownNames(),
              (std::vector<std::string>{"Ada Lovelace", "Brian Kernighan", "Grace Hopper", "Dennis Ritchie",
                                        "Ken Thompson", "Margaret Hamilton"}));
    ASSERT_TRUE(WaitForPictures());
    // The wait returns as soon as the textures are set; two more frames let them be drawn before
    // the screenshot and the pixel checks.
    Step(2);
    auto path = std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / "leaderboard-goals.png";
    std::string error;
    ASSERT_TRUE(display->SaveScreenshot(path, error)) << error;

    auto* content = &Board()->View->Content->GetGameObject();
    EXPECT_TRUE(Gold(RowColour(content->Child(2)))) << "the user's row in the list";
    EXPECT_FALSE(Gold(RowColour(content->Child(1))));
    ASSERT_NE(Pinned(), nullptr);
    EXPECT_TRUE(Gold(RowColour(Pinned()))) << "the user's row under the list";
    EXPECT_EQ(Pinned()->FindChild("Value")->GetComponent<Engine::Text>()->GetText(), "+7");

    Click(Board()->View->Tabs[1].Get());
    // Both leaderboards were loaded before the tab changed, so just the pictures of the new rows
    // are waited for.
    ASSERT_TRUE(WaitForPictures());
    EXPECT_EQ(Board()->SelectedTab(), 1);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Brian Kernighan", "Dennis Ritchie", "Ada Lovelace",
                                                      "Grace Hopper", "Ken Thompson", "Margaret Hamilton"}));
    Step(2);
    ASSERT_TRUE(
        display->SaveScreenshot(std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / "leaderboard-wins.png", error))
        << error;
    EXPECT_TRUE(Gold(RowColour(content->Child(3))));

    Click(Board()->View->BtnBack.Get());
    EXPECT_TRUE(StepUntil([&] { return Menu() && MenuIdle(); }, 60)) << "back leads to the menu";
}

TEST_F(LeaderboardTest, AUserBelowTheTopFiftyIsLitUnderTheList) {
    // The runners get 100 down to 50 goals, so Runner 49 with 51 goals is the last of the top
    // fifty and Runner 50 just misses it.
    for (int i = 0; i < 51; ++i)
        Seed("Runner " + std::to_string(i), 100 - i, 1);
    auto me = Seed("Latecomer", -5, 0);
    LaunchToMenu();
    SignIn(me);
    Click(Menu()->View->BtnLeaderboard.Get());
    ASSERT_TRUE(WaitForBoards());
    const auto& goals = Board()->BoardAt(0);
    ASSERT_EQ(goals.Top.size(), 50u);
    EXPECT_EQ(goals.Top.front().Name, "Runner 0");
    EXPECT_EQ(goals.Top.back().Name, "Runner 49");
    ASSERT_TRUE(goals.Own.has_value());
    // Position counts from zero: 51 players are ahead, and the Rank text checked at the end shows
    // 52.
    EXPECT_EQ(goals.Own->Position, 51);
    EXPECT_EQ(ShownNames().size(), 50u);
    ASSERT_NE(Pinned(), nullptr);
    Step(2);
    std::string error;
    ASSERT_TRUE(display->SaveScreenshot(
        std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / "leaderboard-below-top.png", error))
        << error;
    EXPECT_TRUE(Gold(RowColour(Pinned())));
    // The list is clipped to its panel: nothing of the rows below the seventh shows over the pinned row.
    auto* content = &Board()->View->Content->GetGameObject();
    EXPECT_FALSE(Gold(RowColour(content->Child(0)))) << "no other row is lit";
    EXPECT_EQ(Pinned()->FindChild("Rank")->GetComponent<Engine::Text>()->GetText(), "52");
}

} // namespace
