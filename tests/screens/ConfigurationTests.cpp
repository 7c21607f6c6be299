/*
 * Opens the configuration scene for the different game types, works its controls and checks both
 * what it shows and what it hands on: a match, a cup's bracket or the search for an opponent. Open
 * goes through a running menu and then empties the count of scene loads, so the tests count just
 * the loads they cause themselves. Tests that go through several cases tear the fixture down and
 * set it up again in between, because choices made in one scene could otherwise reach the next.
 */
#include "ScreensFixture.h"

#include "app/AppConfig.h"
#include "app/LocalisedTextWithRTLSupport.h"
#include "match/scene/GameSceneController.h"
#include "modes/TournamentSceneController.h"
#include "net/NetController.h"
#include "screens/ConfigurationSearchOponnentState.h"
#include "screens/FriendPopupController.h"

#include <SDL2/SDL_keycode.h>

using namespace Zolt;
using namespace Zolt::UI;
using namespace Zolt::UI::Configuration;
using Enums::GameType;
using Quarnix::UI::UIManager;

namespace {

// The helpers look the scene, its state and its view up again on each call, so they follow a
// change of scene. View dereferences what it finds and is for use while the configuration scene is
// open.
class ConfigurationTest : public ZoltTest::ScreensTest {
protected:
    /// The configuration scene for `type`, opened from a running menu.
    void Open(GameType type, int languageType = 0) {
        LaunchToMenu(languageType);
        UIManager::Load<ConfigurationSceneController>({ConfigurationSceneController::InitArgs(type)});
        // The scene's state can be there before it runs, so both are awaited; the null check comes
        // first because Init finds nothing until then.
        ASSERT_TRUE(StepUntil([&] { return Init() && Init()->IsRunning(); }, 20));
        Step(2);
        // Getting here loaded scenes too. With the count emptied, loads["Menu"] == 1 means one
        // return to the menu.
        loads.clear();
    }
    // Null while the scene is in another state, such as the search.
    States::ConfigurationInitState* Init() { return StateOf<States::ConfigurationInitState>(Config()); }
    ConfigurationView& View() { return *Config()->View; }
    // A missing component counts as hidden, so one check serves for both.
    static bool Shown(const Engine::Component* c) { return c && c->GetGameObject().ActiveInHierarchy(); }
    // Empty when the side has no team component or no team chosen yet.
    static std::string TeamOf(Configuration::Components::TeamSelectComponent* side) {
        auto* team = side->TeamComponent();
        return team && team->Team ? team->Team->Name : "";
    }
    /// A text as it was set, before any right-to-left conversion.
    static std::string SourceOf(Engine::Text* text) {
        // A null text fails the cast as well and gives an empty string below.
        if (auto* rtl = dynamic_cast<Gorvane::Components::LocalisedTextWithRTLSupport*>(text))
            return rtl->SourceText();
        return text ? text->GetText() : "";
    }
    Zolt::UI::Game::GameSceneController* Game() { return Find<Zolt::UI::Game::GameSceneController>(); }
};

TEST_F(ConfigurationTest, EachGameTypeShowsItsSidesFormationsAndDuration) {
    // Where secondSide is false, secondName and secondTeam stay empty and are not compared.
    struct Case {
        GameType type;
        bool secondSide;
        std::string secondName;
        std::string secondTeam;
        bool formations;
        std::string duration;
        bool durationArrows;
        bool durationShown;
    };
    const Case cases[] = {
        {GameType::Single, true, "AI TEAM", "tovo_flag_USA", true, "3 Min", true, true},
        {GameType::TwoPlayers, true, "PLAYER 2 TEAM", "tovo_flag_USA", true, "3 Min", true, true},
        {GameType::Tournament, false, "", "", true, "3 Min", true, true},
        {GameType::Remote, false, "", "", true, "5 Min", false, true},
        // A shoot-out has no clock: no length to show, and not one team against itself.
        {GameType::Penalty, true, "AI TEAM", "tovo_flag_USA", false, "5 Min", false, false},
    };
    for (const Case& c : cases) {
        // The test framework has already set the fixture up once, so the teardown comes first; the
        // last set-up is left for the framework's own teardown.
        TearDown();
        SetUp();
        SCOPED_TRACE(Quarnix::Core::EnumName(c.type));
        Open(c.type);
        ConfigurationView& v = View();
        EXPECT_EQ(v.ConfigurationText->GetText(), "Configurations");
        EXPECT_EQ(v.Player1->_playerName->GetText(), "PLAYER 1 TEAM");
        EXPECT_EQ(TeamOf(v.Player1.Get()), "tovo_club_Atletico");
        EXPECT_EQ(Shown(v.Player1->FormationComponent()), c.formations);
        EXPECT_EQ(Shown(v.Player2.Get()), c.secondSide);
        EXPECT_EQ(Shown(v.VSImage.Get()), c.secondSide);
        if (c.secondSide) {
            EXPECT_EQ(v.Player2->_playerName->GetText(), c.secondName);
            EXPECT_EQ(TeamOf(v.Player2.Get()), c.secondTeam);
            EXPECT_EQ(Shown(v.Player2->FormationComponent()), c.formations);
        }
        // Checked for the shoot-out as well: its length is hidden but still set to five minutes.
        EXPECT_EQ(v.Duration->_textDescription->GetText(), c.duration);
        EXPECT_EQ(Shown(v.Duration->_left.Get()), c.durationArrows);
        EXPECT_EQ(Shown(v.Duration->_right.Get()), c.durationArrows);
        EXPECT_EQ(Shown(v.Duration.Get()), c.durationShown);
        EXPECT_FALSE(Shown(v.Search.Get()));
    }
}

// Each language puts the side's owner where its word for "team" wants it, rather than after
// a fixed "PLAYER 1" in English word order.
TEST_F(ConfigurationTest, EachLanguageTitlesTheSidesInItsOwnWordOrder) {
    struct Case {
        int languageType;
        const char* first;
        const char* second;
    };
    // In English the word for team comes last, in the other four languages first, so one fixed
    // order could not give both.
    const Case cases[] = {
        {0, "PLAYER 1 TEAM", "PLAYER 2 TEAM"},       {1, "קבוצת שחקן 1", "קבוצת שחקן 2"},
        {2, "EQUIPO JUGADOR 1", "EQUIPO JUGADOR 2"}, {3, "TEAM SPIELER 1", "TEAM SPIELER 2"},
        {4, "ÉQUIPE JOUEUR 1", "ÉQUIPE JOUEUR 2"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        SCOPED_TRACE(c.languageType);
        Open(GameType::TwoPlayers, c.languageType);
        // The Hebrew title may be turned for display, so the text is compared as it was set.
        EXPECT_EQ(SourceOf(View().Player1->_playerName.Get()), c.first);
        EXPECT_EQ(SourceOf(View().Player2->_playerName.Get()), c.second);
    }
}

TEST_F(ConfigurationTest, ABrokenSideTitleFormatFallsBackToTheOwnerAndTheWordForTeam) {
    LaunchToMenu();
    // A reference into the shared texts, so the assignment below changes what the scene will read;
    // the copy under it keeps the shipped format.
    std::string& format = AppConfig::Texts()->ConfigurationScene.SideTeam;
    const std::string shipped = format;
    format = "{1} TEAM";
    // Loaded here and not through Open, because the format has to be changed after the menu is up
    // and before the scene sets its titles.
    UIManager::Load<ConfigurationSceneController>({ConfigurationSceneController::InitArgs(GameType::Single)});
    ASSERT_TRUE(StepUntil([&] { return Init() && Init()->IsRunning(); }, 20));
    EXPECT_EQ(View().Player1->_playerName->GetText(), "PLAYER 1 TEAM");
    EXPECT_EQ(View().Player2->_playerName->GetText(), "AI TEAM");
    // The texts are shared through AppConfig, so the shipped format goes back for whoever reads
    // them next.
    format = shipped;
}

TEST_F(ConfigurationTest, TheArrowsStepThroughTheListsAndWrapAround) {
    Open(GameType::Single);
    ConfigurationView& v = View();
    auto* team = v.Player1->TeamComponent();
    Click(team->_left.Get());
    EXPECT_EQ(TeamOf(v.Player1.Get()), "tovo_flag_USA"); // from the first team back to the last
    Click(team->_right.Get());
    Click(team->_right.Get());
    // From the last team, the first step right wraps to index 0 and the second reaches index 1.
    EXPECT_EQ(TeamOf(v.Player1.Get()), AppConfig::Game()->GetTeams()[1].Name);
    // The rating bars follow the team: Power / 10 and Time / 10.
    const auto second = AppConfig::Game()->GetTeams()[1];
    EXPECT_FLOAT_EQ(team->_sliderPower->Value(), static_cast<float>(second.Power) / 10);
    EXPECT_FLOAT_EQ(team->_sliderTime->Value(), static_cast<float>(second.Time) / 10);

    auto* formation = v.Player2->FormationComponent();
    EXPECT_EQ(formation->_description->GetText(), "1-2-2");
    Click(formation->_right.Get());
    EXPECT_EQ(formation->_description->GetText(), "1-3-1");
    // The first step left undoes the step right and is back at 1-2-2; the second goes past the
    // front of the list to its last formation.
    Click(formation->_left.Get());
    Click(formation->_left.Get());
    EXPECT_EQ(formation->_description->GetText(), "1-1-1-1-1");

    std::vector<std::string> durations;
    // Starting from 3 Min, three steps pass through the whole list and end where they began.
    for (int i = 0; i < 3; ++i) {
        Click(v.Duration->_right.Get());
        durations.push_back(v.Duration->_textDescription->GetText());
    }
    EXPECT_EQ(durations, (std::vector<std::string>{"5 Min", "8 Min", "3 Min"}));
}

TEST_F(ConfigurationTest, StartPlaysTheSidesAsChosen) {
    Open(GameType::TwoPlayers);
    ConfigurationView& v = View();
    Click(v.Player2->TeamComponent()->_left.Get()); // the other side steps back from USA
    Click(v.Player1->FormationComponent()->_right.Get());
    Click(v.Duration->_right.Get());
    // Read before Start is clicked, since the view belongs to the scene that is about to be left.
    std::string second = TeamOf(v.Player2.Get());
    Click(v.Start.Get());
    ASSERT_TRUE(StepUntil([&] { return Game() != nullptr; }, 10));
    EXPECT_EQ(loads["Game"], 1);
    const auto& args = Game()->StartArgs;
    EXPECT_EQ(args.GameType, GameType::TwoPlayers);
    EXPECT_EQ(args.LocalTeam.Team.Name, "tovo_club_Atletico");
    EXPECT_EQ(args.LocalTeam.Formation.Name, "1-3-1");
    EXPECT_EQ(args.OpponentTeam.Team.Name, second);
    // Without this, a left arrow that did nothing would go unnoticed: the comparison with second
    // would still hold.
    EXPECT_NE(second, "tovo_flag_USA");
    // Side 2 keeps its first formation though side 1 changed, so the two choices are not mixed up.
    EXPECT_EQ(args.OpponentTeam.Formation.Name, "1-2-2");
    EXPECT_EQ(args.Duration.Minutes, 5);
}

TEST_F(ConfigurationTest, ATournamentStartsANewCupInTheBracketWithTheChosenTeamAndDuration) {
    Open(GameType::Tournament);
    // With no cup to begin with, the one found after Start has to be the new one.
    AppModel::Instance()->UserTournament->Tournament.reset();
    ClickAt(View().Player1->TeamComponent()->_right.Get());
    Step(2);
    ClickAt(View().Duration->_right.Get());
    Step(2);
    std::string team = TeamOf(View().Player1.Get());
    EXPECT_NE(team, "tovo_club_Atletico");
    Click(View().Start.Get());
    ASSERT_TRUE(StepUntil([&] { return Find<Tournament::TournamentSceneController>() != nullptr; }, 10));
    EXPECT_EQ(loads["Tournament"], 1);
    // A cup opens on its bracket; no match has been loaded yet.
    EXPECT_EQ(Game(), nullptr);
    auto cup = AppModel::Instance()->UserTournament->Tournament;
    ASSERT_TRUE(cup);
    EXPECT_EQ(cup->UserTeam.Team.Name, team);
    EXPECT_EQ(cup->Duration.Minutes, 5);
    // A new cup holds its first round alone, with the chosen team first in the first match.
    ASSERT_EQ(cup->Rounds.size(), 1u);
    EXPECT_EQ(cup->Rounds[0].Matchs[0].FirstTeam.Name, team);
}

TEST_F(ConfigurationTest, RemoteStartStaysInTheSceneAndSearches) {
    Open(GameType::Remote);
    Click(View().Start.Get(), 30);
    auto* search = StateOf<States::ConfigurationSearchOponnentState>(Config());
    ASSERT_NE(search, nullptr);
    // The search is another state of the same scene, so no load may have been counted since Open.
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(Shown(View().Search.Get()));
    EXPECT_EQ(View().Search->_title->GetText(), "Search for opponent");
    EXPECT_FALSE(Shown(View().Start.Get()));
    // The match it searches for: side 1 only, five minutes.
    const auto* args = &search->InitArgs();
    EXPECT_EQ(args->GameType, GameType::Remote);
    EXPECT_EQ(args->Duration.Minutes, 5);
    // Who the opponent will be is not known yet, so side 2 goes out without a team.
    EXPECT_TRUE(args->OpponentTeam.Team.Name.empty());
    // Back still leads home.
    Click(View().Back.Get(), 5);
    EXPECT_EQ(loads["Menu"], 1);
}

TEST_F(ConfigurationTest, PlayAFriendIsOnlineOnlyAndItsPopUpTakesOnlyWhatCanBeACode) {
    Open(GameType::Single);
    EXPECT_FALSE(Shown(View().Friend.Get()));
    TearDown();
    SetUp();
    Open(GameType::Remote);
    ASSERT_TRUE(Shown(View().Friend.Get()));
    EXPECT_EQ(View().Friend->GetGameObject().GetComponentInChildren<Engine::Text>()->GetText(),
              "PLAY A FRIEND");
    Click(View().Friend.Get(), 5);
    auto* popUp = Find<PopUps::FriendPopupController>();
    ASSERT_NE(popUp, nullptr);
    // Not six letters of the code (a digit, and I, L or O that codes never hold): refused here.
    for (const char* typed : {"abcd1", "KQZTRO", "KQZTR"}) {
        popUp->_codeField->SetText(typed);
        popUp->Join();
        Step(2);
        EXPECT_EQ(popUp->_errorText->GetText(), AppConfig::Texts()->Friend.WrongCode) << typed;
        // A refused code leaves no choice behind, so the pop-up has nothing to start a search
        // with.
        EXPECT_FALSE(popUp->Choice()) << typed;
    }
    EXPECT_EQ(StateOf<States::ConfigurationSearchOponnentState>(Config()), nullptr);
    // A code as a friend reads it out: the search for that friend starts.
    popUp->_codeField->SetText("kqz-trb");
    popUp->Join();
    Step(5);
    EXPECT_EQ(Find<PopUps::FriendPopupController>(), nullptr);
    ASSERT_NE(StateOf<States::ConfigurationSearchOponnentState>(Config()), nullptr);
    const auto& next = Net::NetController::Instance()->NextFriendMatch;
    ASSERT_TRUE(next);
    EXPECT_EQ(next->What, Net::FriendMatch::Kind::JoinCode);
    EXPECT_EQ(next->Code, "KQZTRB");
    // Back from the search: the friend is not met by the next search either.
    Click(View().Back.Get(), 5);
    // A friend left over here would turn the next ordinary search into one for the same code.
    EXPECT_FALSE(Net::NetController::Instance()->NextFriendMatch);
}

TEST_F(ConfigurationTest, BackAndTheBackKeyReturnToTheMenuOnce) {
    for (GameType type : {GameType::Single, GameType::TwoPlayers, GameType::Tournament, GameType::Remote,
                          GameType::Penalty}) {
        // Each game type is left once by the button and once by the key, ten fresh scenes in all.
        for (bool key : {false, true}) {
            TearDown();
            SetUp();
            SCOPED_TRACE(Quarnix::Core::EnumName(type) + (key ? " back key" : " Back"));
            Open(type);
            if (key) {
                // Pressed twice before a frame is stepped: the second press must not load the menu
                // again, which the count of 1 below would show.
                Engine::InputDriver::Key(SDLK_ESCAPE);
                Engine::InputDriver::Key(SDLK_ESCAPE);
                Step(6);
            } else {
                Click(View().Back.Get(), 6);
            }
            EXPECT_EQ(loads["Menu"], 1);
            EXPECT_NE(Menu(), nullptr);
        }
    }
}

} // namespace
