#pragma once

#include "app/MessageType.h"
#include "data/Dictionary.h"
#include "data/JSonSerializationPolicy.h"
#include "data/Reflection.h"
#include "data/StreamingConfig.h"

#include <string>

namespace Zolt::Configs {

/// The texts shown to the user, in nine groups. The built-in values are the English texts;
/// one shipped file per language holds the same record.
class TextsConfig
    : public StreamingConfig<TextsConfig, Quarnix::Data::Serialization::JSonSerializationPolicy> {
public:
    static constexpr const char* FILE_NAME = "TextsConfig";

    struct SettingSceneTexts {
        std::string SettingsText = "Settings";
        std::string LanguageText = "Language";
        std::string MusicsText = "Music";
        std::string SoundEffectsText = "Sound effects";
        std::string ChangeText = "CHANGE";
        std::string OffText = "OFF";
        std::string OnText = "ON";
        std::string LogOut = "LOG OUT";
        QX_FIELDS(SettingSceneTexts, SettingsText, LanguageText, MusicsText, SoundEffectsText, ChangeText,
                  OffText, OnText, LogOut)
    };
    struct MenuSceneTexts {
        std::string SinglePlayer = "SINGLE PLAYER";
        std::string TwoPlayer = "TWO PLAYER";
        std::string Tournament = "TOURNAMENT";
        std::string NetPlay = "PLAY ONLINE";
        std::string PenaltyKicks = "PENALTY KICKS";
        std::string Leaderboard = "LEADERBOARD";
        QX_FIELDS(MenuSceneTexts, SinglePlayer, TwoPlayer, Tournament, NetPlay, PenaltyKicks, Leaderboard)
    };
    struct ConfigurationSceneTexts {
        std::string Player = "PLAYER";
        std::string AI = "AI";
        std::string Team = "TEAM";
        std::string Configurations = "Configurations";
        std::string Power = "Power";
        std::string Time = "Time";
        std::string Duration = "Duration";
        std::string SearchForOpponent = "Search for opponent";
        QX_FIELDS(ConfigurationSceneTexts, Player, AI, Team, Configurations, Power, Time, Duration,
                  SearchForOpponent)
    };
    struct TournamentSceneTexts {
        std::string Tournament = "Tournament";
        QX_FIELDS(TournamentSceneTexts, Tournament)
    };
    struct GameSceneTexts {
        std::string Win = "YOU WIN";
        std::string Player1Win = "The Winner: Player 1";
        std::string Player2Win = "The Winner: Player 2";
        std::string Lose = "LOSE";
        std::string Goal = "GOAL";
        std::string Foul = "FOUL";
        std::string Tournament = "TOURNAMENT";
        std::string Draw = "DRAW";
        std::string Penalty = "PENALTY";
        std::string Shootout = "SHOOTOUT";
        // The match's own screens: the pause pop-up, the result pop-up's buttons and score line, and
        // the cues of the user's turn. The score lines take the two scores as {0} and {1}.
        std::string Paused = "PAUSED";
        std::string Continue = "CONTINUE";
        std::string Menu = "MENU";
        std::string Next = "NEXT";
        std::string AfterFullTime = "{0} : {1} after full time";
        std::string OnPenalties = "{0} : {1} on penalties";
        std::string YourTurn = "YOUR TURN";
        std::string TimesUp = "TIME'S UP";
        QX_FIELDS(GameSceneTexts, Win, Player1Win, Player2Win, Lose, Goal, Foul, Tournament, Draw, Penalty,
                  Shootout, Paused, Continue, Menu, Next, AfterFullTime, OnPenalties, YourTurn, TimesUp)
    };
    struct LiveTournamentPopupTexts {
        std::string Notification = "Are you sure to quit current tournament?";
        std::string Cancel = "CANCEL";
        std::string Confirm = "OK";
        QX_FIELDS(LiveTournamentPopupTexts, Notification, Cancel, Confirm)
    };
    struct ChatMessageTexts {
        ChatMessageTexts();
        Quarnix::Data::Dictionary<Enums::MessageType, std::string> Messages;
        QX_FIELDS(ChatMessageTexts, Messages)
    };
    struct GameMessageTexts {
        std::string Loading = "Loading";
        std::string NoConnection = "No connection, trying to reconnect";
        std::string AwaitingForPlayer = "Awaiting for player";
        std::string ConnectionFailed = "Connection Failed";
        QX_FIELDS(GameMessageTexts, Loading, NoConnection, AwaitingForPlayer, ConnectionFailed)
    };
    struct LanguagePopupTexts {
        std::string ChooseLanguage = "Choose Language";
        QX_FIELDS(LanguagePopupTexts, ChooseLanguage)
    };

    TextsConfig() : StreamingConfig(FILE_NAME) {}

    SettingSceneTexts SettingScene;
    MenuSceneTexts MenuScene;
    ConfigurationSceneTexts ConfigurationScene;
    TournamentSceneTexts TournamentScene;
    GameSceneTexts GameScene;
    LiveTournamentPopupTexts LiveTournamentPopup;
    ChatMessageTexts ChatMessage;
    GameMessageTexts GameMessage;
    LanguagePopupTexts LanguagePopup;

    QX_FIELDS(TextsConfig, SettingScene, MenuScene, ConfigurationScene, TournamentScene, GameScene,
              LiveTournamentPopup, ChatMessage, GameMessage, LanguagePopup)
};

} // namespace Zolt::Configs
