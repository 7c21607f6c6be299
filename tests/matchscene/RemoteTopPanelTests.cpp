/*
 * Runs matches against the computer in its online guise and checks what the user sees: the remote
 * top panel, the chat list, the phrase bubbles, the turn cue and the waiting and no-connection
 * pop-ups. One templated fixture fills the shared app model with a player and an opponent, and is
 * then put on the plain match fixture for logic and on the drawn one for pixel checks. Since the
 * panel appears only some time into the match, most tests go through StartOnline before they touch
 * it. Game time moves only as the tests step frames, so delays are written as seconds divided by
 * Dt.
 */
#include "MatchSceneFixture.h"

#include "app/AppConfig.h"
#include "app/AppController.h"
#include "app/AppModel.h"
#include "app/AppRegistration.h"
#include "app/GameConfig.h"
#include "app/TextsConfig.h"
#include "engine/render/RectTransform.h"
#include "look/LoadingPopupController.h"
#include "match/MessageComponent.h"
#include "match/scene/AIPlayerController.h"
#include "match/scene/MatchTimerCommand.h"
#include "match/scene/RemoteTopPanelPopupController.h"
#include "match/scene/TurnCueComponent.h"

#include "engine/render/InputDriver.h"
#include "match/scene/GameNotificationPopupController.h"

#include <SDL2/SDL_keycode.h>

#include <filesystem>

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;
using Engine::Color;
using Engine::Vector2;
using Zolt::AppModel;
using Zolt::Enums::GameType;
using Zolt::Enums::MessageType;

/// The computer dressed as an online opponent: the user owns the match, the opponent carries a
/// backend player's name.
template <class Base> class RemoteLookTestOn : public Base {
protected:
    // The model is filled only after the app controller reports ready; a timeout leaves SetUp at
    // the assertion, with no player or game set. Base is a template parameter, so inherited
    // members are reached through this->, without which the compiler would not look them up there.
    void SetUp() override {
        Base::SetUp();
        Zolt::RegisterApplication();
        ASSERT_TRUE(this->StepUntil([] { return Zolt::AppController::Instance()->IsReady(); }, 1));
        auto app = AppModel::Instance();
        app->Player = std::make_shared<Zolt::Domain::PlayerInfo>("p-ada", "Ada");
        app->Game = std::make_shared<Zolt::Domain::GameInfo>();
        app->Game->OwnerId = "p-ada";
        app->Game->Opponent = std::make_shared<Zolt::Domain::PlayerInfo>("1", "Rival Rosa");
    }
    // Null covers both a scene with no controller yet and a top panel that is absent or of another
    // type, so tests can poll this until the panel arrives.
    PopUps::RemoteTopPanelPopupController* Panel() {
        auto* c = this->Controller();
        return c ? dynamic_cast<PopUps::RemoteTopPanelPopupController*>(c->TopPanel.Get()) : nullptr;
    }
    // The limit of 3 s leaves room for the panel's 2 s delay.
    void StartOnline() {
        this->Start(GameType::RemoteAI, 5);
        ASSERT_TRUE(this->StepUntil([&] { return Panel() != nullptr; }, 3));
        this->Steps(2);
    }
    // The result of Find is dereferenced unchecked, so the type asked for must be among the
    // configured messages.
    static std::string Phrase(MessageType type) {
        return *Zolt::AppConfig::Texts()->ChatMessage.Messages.Find(type);
    }
};

using RemoteLookTest = RemoteLookTestOn<MatchSceneTest>;

TEST_F(RemoteLookTest, TheComputerFallbackStartsAfterTwoSecondsAsAnOnlineMatch) {
    Start(GameType::RemoteAI, 5);
    // Another team in one of the configured formations.
    EXPECT_NE(Model().OponentTeam.Team.Name, Model().LocalTeam.Team.Name);
    EXPECT_TRUE(Zolt::AppConfig::Game()->TeamFormations.ContainsKey(Model().OponentTeam.Formation.Name));
    EXPECT_TRUE(Model().Player()->IsTurn);
    EXPECT_EQ(Model().Opponent()->Info->Name, "Rival Rosa");
    // The panel and the clock come 2 s after the match's game state began.
    Steps(static_cast<int>(1.8f / Dt));
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(Engine::FindObjectOfType<Commands::MatchTimerCommand>(), nullptr);
    // Together with the checks at 1.8 s this brackets the delay: nothing yet at 1.8 s, the panel
    // by 2.2 s.
    ASSERT_TRUE(StepUntil([&] { return Panel() != nullptr; }, 0.4f));
    Steps(2);
    EXPECT_NE(Engine::FindObjectOfType<Commands::MatchTimerCommand>(), nullptr);
    EXPECT_TRUE(Controller()->AIPlayerController->IsEnabled());
    EXPECT_EQ(Engine::FindObjectOfType<Zolt::UI::PopUps::LoadingPopupController>(), nullptr);
}

TEST_F(RemoteLookTest, BubblesClearEightSecondsAfterTheLastPhrase) {
    StartOnline();
    auto& panel = *Panel();
    // The waits below are worked out for eight seconds, so another configured value stops the test
    // here instead of failing later in a confusing way.
    ASSERT_EQ(Zolt::AppConfig::Game()->ShowMessageForSec, 8);
    panel.SendMessage(MessageType::Message3);
    EXPECT_EQ(panel._localMessage->GetText(), "Nice move!");
    EXPECT_TRUE(panel._localBubble->ActiveSelf());
    // Timeline from the first phrase: the second comes at 3 s and moves the clearing from 8 s to
    // 11 s. The next look is at 3 + 7.8 = 10.8 s, the last at 11.2 s.
    Steps(static_cast<int>(3 / Dt));
    panel.AcceptMessage(MessageType::Message2);
    EXPECT_EQ(panel._opponentMessage->GetText(), "What a loser!");
    // Eight seconds after the first phrase both still show: the second moved the clearing.
    Steps(static_cast<int>(7.8f / Dt));
    EXPECT_EQ(panel._localMessage->GetText(), "Nice move!");
    EXPECT_EQ(panel._opponentMessage->GetText(), "What a loser!");
    Steps(static_cast<int>(0.4f / Dt));
    // Both bubbles go together, the user's after about 11 s and the opponent's after 8, because
    // one clearing time serves the two.
    EXPECT_EQ(panel._localMessage->GetText(), "");
    EXPECT_EQ(panel._opponentMessage->GetText(), "");
    EXPECT_FALSE(panel._localBubble->ActiveSelf());
    EXPECT_FALSE(panel._opponentBubble->ActiveSelf());
}

TEST_F(RemoteLookTest, TheChatListOffersTheTenPhrasesAndSendsThePressedOne) {
    StartOnline();
    auto& panel = *Panel();
    EXPECT_FALSE(panel.IsChatShown());
    panel._chatButton->OnClick.Invoke();
    EXPECT_TRUE(panel.IsChatShown());
    Steps(2); // the rows start once the list shows
    const auto& rows = panel._chatComponent->Rows();
    ASSERT_EQ(rows.size(), 10u);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows follow the enum's numeric order from zero, which is why row 4 below sends Message5.
        auto type = static_cast<MessageType>(static_cast<int>(i));
        EXPECT_EQ(rows[i]->Type(), type);
        EXPECT_EQ(rows[i]->_messageText->GetText(), Phrase(type));
    }
    std::vector<MessageType> sent;
    panel.OnSendMessage.Add([&](MessageType t) { sent.push_back(t); });
    rows[4]->_sendBtn->OnClick.Invoke();
    // Comparing the whole vector checks the count as well as the value: one press raises the event
    // exactly once.
    EXPECT_EQ(sent, std::vector<MessageType>{MessageType::Message5});
    EXPECT_EQ(panel._localMessage->GetText(), Phrase(MessageType::Message5));
    EXPECT_FALSE(panel.IsChatShown());

    // The away mark shows exactly while the opponent is away.
    EXPECT_FALSE(panel._disconnectIcon->ActiveSelf());
    panel.UpdateOpponentStatus(false);
    EXPECT_TRUE(panel._disconnectIcon->ActiveSelf());
    panel.UpdateOpponentStatus(true);
    EXPECT_FALSE(panel._disconnectIcon->ActiveSelf());
}

TEST_F(RemoteLookTest, TheUsersBubbleLeavesTheTurnCueUncovered) {
    StartOnline();
    auto& panel = *Panel();
    panel.SendMessage(MessageType::Message7);
    auto* cue = Engine::FindObjectOfType<TurnCueComponent>();
    ASSERT_NE(cue, nullptr);
    cue->Show(TurnCueComponent::Cue::YourTurn);
    Steps(30);
    auto rectOf = [](Engine::GameObject& o) { return o.GetComponent<Engine::RectTransform>()->ScreenRect(); };
    Engine::Rect bubble = rectOf(*panel._localBubble);
    Engine::Rect pill = rectOf(*cue->_cue);
    // A hidden bubble covers nothing, so the rectangles are compared only once it is known to be
    // showing.
    ASSERT_TRUE(panel._localBubble->ActiveInHierarchy());
    // Side by side on the user's half: the pill starts below the bubble's lower edge.
    EXPECT_LT(pill.X, bubble.X + bubble.Width);
    // These two checks prove that the pill and the bubble overlap horizontally; without that, the
    // height check would say little. Y is a rectangle's lower edge and grows upwards, so the
    // pill's top is Y + Height.
    EXPECT_GT(pill.X + pill.Width, bubble.X);
    EXPECT_LE(pill.Y + pill.Height, bubble.Y) << "the bubble covers the top of the cue";
}

TEST_F(RemoteLookTest, TheWaitingPopUpSaysWhoItWaitsForAndOpensOnce) {
    StartOnline();
    using Zolt::UI::PopUps::LoadingPopupController;
    // The two calls come with no frame between them, so the second has to notice a pop-up that was
    // only just asked for.
    Controller()->ShowWaitingPopup();
    Controller()->ShowWaitingPopup();
    Steps(2);
    auto popUps = Engine::FindObjectsOfType<LoadingPopupController>();
    ASSERT_EQ(popUps.size(), 1u);
    EXPECT_EQ(popUps.front()->_loadingText->GetText(), "Awaiting for player");
    Controller()->CloseWaitingPopup();
    // Closing is given thirty frames before the pop-up must be gone.
    Steps(30);
    EXPECT_EQ(Engine::FindObjectOfType<LoadingPopupController>(), nullptr);
}

using RemoteScreenshotTest = RemoteLookTestOn<DrawnMatchSceneTest>;

// Every channel must be high, so a bright but tinted colour does not count as white.
bool White(Color c) {
    return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}
// The limit is on the sum of the channels, an average below about 0.17; pure blue, with a sum of
// 1, is not dark.
bool Dark(Color c) {
    return c.r + c.g + c.b < 0.5f;
}

TEST_F(RemoteScreenshotTest, OnlinePanelWithChatAndBothBubblesAndTheNoConnectionPopUp) {
    StartOnline();
    auto& panel = *Panel();
    panel.SendMessage(MessageType::Message7);
    panel.AcceptMessage(MessageType::Message9);
    panel._chatButton->OnClick.Invoke();
    panel.UpdateOpponentStatus(false);
    Steps(30);
    std::string error;
    ASSERT_TRUE(display->SaveScreenshot(
        std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / "remote-top-panel-chat.png", error))
        << error;
    auto rectOf = [](Engine::GameObject& o) { return o.GetComponent<Engine::RectTransform>()->ScreenRect(); };
    // The white share scales with the bubble: one of 200 by 60 pixels needs more than 3600 white
    // ones. The words need a flat 100 dark pixels whatever the size.
    for (Engine::GameObject* bubble : {panel._localBubble.Get(), panel._opponentBubble.Get()}) {
        auto r = rectOf(*bubble);
        // White bubble with dark words in it.
        EXPECT_GT(CountFramePixels({r.X, r.Y}, {r.X + r.Width, r.Y + r.Height}, White),
                  r.Width * r.Height * 0.3f);
        EXPECT_GT(CountFramePixels({r.X, r.Y}, {r.X + r.Width, r.Y + r.Height}, Dark), 100);
    }
    auto list = rectOf(panel._chatComponent->GetGameObject());
    EXPECT_GT(list.Height, 300);
    EXPECT_GT(CountFramePixels({list.X, list.Y}, {list.X + list.Width, list.Y + list.Height}, White), 1500);

    // The pop-up is opened directly with the configured text as its argument; no connection is
    // dropped here.
    auto* popup = Quarnix::UI::UIManager::OpenPopUp<Zolt::UI::PopUps::LoadingPopupController>(
        {Zolt::AppConfig::Texts()->GameMessage.NoConnection});
    ASSERT_NE(popup, nullptr);
    Steps(30);
    ASSERT_TRUE(display->SaveScreenshot(
        std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / "remote-no-connection.png", error))
        << error;
    EXPECT_EQ(popup->_loadingText->GetText(), "No connection, trying to reconnect");
    // Only the text's own rectangle is counted, so white elsewhere on the pop-up cannot satisfy
    // the check.
    auto text = rectOf(popup->_loadingText->GetGameObject());
    EXPECT_GT(CountFramePixels({text.X, text.Y}, {text.X + text.Width, text.Y + text.Height}, White), 300);
}

TEST_F(RemoteScreenshotTest, ThePKeyPausesNothingOnline) {
    StartOnline();
    // The key goes in through the input driver, and five frames give the scene time to react
    // before the pop-up, the paused flag and the time scale are checked.
    Engine::InputDriver::Key(SDLK_p);
    Steps(5);
    EXPECT_EQ(Engine::FindObjectOfType<PopUps::GamePausePopupController>(), nullptr);
    EXPECT_FALSE(Controller()->IsPaused());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

} // namespace
