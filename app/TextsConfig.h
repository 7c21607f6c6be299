#pragma once

#include "app/MessageType.h"
#include "data/Dictionary.h"
#include "data/JSonSerializationPolicy.h"
#include "data/Reflection.h"
#include "data/StreamingConfig.h"

#include <string>

namespace Zolt::Configs {

/// The texts shown to the user, in groups by screen. The built-in values are the English texts;
/// one shipped file per language holds the same record.
class TextsConfig
    : public StreamingConfig<TextsConfig, Quarnix::Data::Serialization::JSonSerializationPolicy> {
public:
    // Handed to the base class by the constructor as the name of this config.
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
        std::string ComputerText = "Computer";
        std::string EasyText = "EASY";
        std::string NormalText = "NORMAL";
        std::string HardText = "HARD";
        QX_FIELDS(SettingSceneTexts, SettingsText, LanguageText, MusicsText, SoundEffectsText, ChangeText,
                  OffText, OnText, LogOut, ComputerText, EasyText, NormalText, HardText)
    };
    struct MenuSceneTexts {
        std::string SinglePlayer = "SINGLE PLAYER";
        std::string TwoPlayer = "TWO PLAYER";
        std::string Tournament = "TOURNAMENT";
        std::string NetPlay = "PLAY ONLINE";
        std::string PenaltyKicks = "PENALTY KICKS";
        std::string Leaderboard = "LEADERBOARD";
        std::string Replays = "REPLAYS";
        std::string Tagline = "FLICK  \u00b7  SCORE  \u00b7  WIN"; // under the game's name
        std::string Quit = "QUIT";
        QX_FIELDS(MenuSceneTexts, SinglePlayer, TwoPlayer, Tournament, NetPlay, PenaltyKicks, Leaderboard,
                  Replays, Tagline, Quit)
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
        std::string Minutes = "Min"; // after a match length: "3 Min"
        // A side's title; {0} is the side's owner ("PLAYER 1", "AI"), placed where the language wants it.
        std::string SideTeam = "{0} TEAM";
        QX_FIELDS(ConfigurationSceneTexts, Player, AI, Team, Configurations, Power, Time, Duration,
                  SearchForOpponent, Minutes, SideTeam)
    };
    struct TournamentSceneTexts {
        std::string Tournament = "Tournament";
        // The bracket's round titles and buttons.
        std::string QuarterFinals = "QUARTER-FINALS";
        std::string SemiFinals = "SEMI-FINALS";
        std::string Final = "FINAL";
        std::string Start = "START";
        std::string Back = "BACK";
        // The user's fate: out of the cup, or its winner.
        std::string YouAreOut = "YOU ARE OUT";
        std::string Champions = "CHAMPIONS";
        QX_FIELDS(TournamentSceneTexts, Tournament, QuarterFinals, SemiFinals, Final, Start, Back, YouAreOut,
                  Champions)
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
        // The pause pop-up over a match that does not stop (a cup's): its title and the line under it.
        std::string MatchGoesOn = "THE MATCH GOES ON";
        std::string ClockKeepsRunning = "In a cup the clock keeps running while this is open.";
        // The same over a cup's shoot-out, which has no clock but a time for each kick.
        std::string ShootoutGoesOn =
            "In a cup the shoot-out goes on while this is open: each kick’s time runs.";
        std::string Continue = "CONTINUE";
        std::string Menu = "MENU";
        std::string Next = "NEXT";
        std::string PlayAgain = "PLAY AGAIN";
        std::string AfterFullTime = "{0} : {1} after full time";
        std::string OnPenalties = "{0} : {1} on penalties";
        std::string YourTurn = "YOUR TURN";
        std::string TimesUp = "TIME'S UP";
        // The turn cue of two players on one device: {0} is the player's number.
        std::string PlayerTurn = "PLAYER {0}";
        // A player on this device, named with the side's number: "Player 1".
        std::string Player = "Player";
        QX_FIELDS(GameSceneTexts, Win, Player1Win, Player2Win, Lose, Goal, Foul, Tournament, Draw, Penalty,
                  Shootout, Paused, MatchGoesOn, ClockKeepsRunning, ShootoutGoesOn, Continue, Menu, Next,
                  PlayAgain, AfterFullTime, OnPenalties, YourTurn, TimesUp, PlayerTurn, Player)
    };
    struct LiveTournamentPopupTexts {
        std::string Notification = "Are you sure to quit current tournament?";
        std::string Cancel = "CANCEL";
        std::string Confirm = "OK";
        QX_FIELDS(LiveTournamentPopupTexts, Notification, Cancel, Confirm)
    };
    struct ChatMessageTexts {
        ChatMessageTexts();
        // Keyed by message type, so code can refer to a chat line by its type whatever the
        // language.
        Quarnix::Data::Dictionary<Enums::MessageType, std::string> Messages;
        QX_FIELDS(ChatMessageTexts, Messages)
    };
    struct GameMessageTexts {
        std::string Loading = "Loading";
        std::string NoConnection = "No connection, trying to reconnect";
        std::string AwaitingForPlayer = "Awaiting for player";
        std::string ConnectionFailed = "Connection Failed";
        std::string MatchCancelled = "The match was cancelled: the server went away";
        /// A game started again could not go back into its online match.
        std::string MatchNotResumed =
            "Your match could not be resumed: it is over or your place in it has gone";
        QX_FIELDS(GameMessageTexts, Loading, NoConnection, AwaitingForPlayer, ConnectionFailed,
                  MatchCancelled, MatchNotResumed)
    };
    /// The sign-in pop-up: its captions, what it says while it works, and the sign-in provider's
    /// refusals by their error names (a refusal without a text here shows the provider's message).
    struct SignInPopupTexts {
        std::string Title = "SIGN IN";
        std::string NameCaption = "Display name";
        std::string NameHint = "Your name in the game";
        std::string PasswordCaption = "Password";
        std::string PasswordHint = "At least 6 characters";
        std::string SignIn = "SIGN IN";
        std::string CreateAccount = "CREATE ACCOUNT";
        std::string BackHint = "Esc: back to the menu";
        std::string EnterName = "Enter your display name";
        std::string EnterPassword = "Enter your password";
        std::string SigningIn = "Signing in...";
        std::string Creating = "Creating the account...";
        std::string Failed = "The sign-in failed";
        std::string InvalidName = "The name must have 3 to 32 characters and no blank at either end";
        std::string InvalidPassword = "The password must have 6 to 128 characters";
        std::string NameTaken = "That name is already taken";
        std::string UnknownUser = "Unknown user";
        std::string WrongPassword = "Wrong password";
        std::string TooManyAttempts = "Too many failed attempts, try again later";
        std::string Busy = "The sign-in service is busy, try again";
        std::string NoAnswer = "The sign-in service cannot be reached";
        QX_FIELDS(SignInPopupTexts, Title, NameCaption, NameHint, PasswordCaption, PasswordHint, SignIn,
                  CreateAccount, BackHint, EnterName, EnterPassword, SigningIn, Creating, Failed, InvalidName,
                  InvalidPassword, NameTaken, UnknownUser, WrongPassword, TooManyAttempts, Busy, NoAnswer)
    };
    struct LanguagePopupTexts {
        std::string ChooseLanguage = "Choose Language";
        QX_FIELDS(LanguagePopupTexts, ChooseLanguage)
    };
    /// The house adverts: a tag over each promotion, its line (the title is the mode's menu
    /// caption) and where to find the mode.
    struct AdvertTexts {
        std::string NowInZolt = "NOW IN ZOLT";
        // The figures belong together: three rounds take eight teams to four, two and then one
        // winner. If the tournament's size changes, this line must change in all languages.
        std::string TournamentLine = "Eight teams, one cup. Win three knock-out rounds in a row.";
        // The number of shots is plain text here and does not follow any setting, so it has to be
        // kept in step with the mode by hand.
        std::string PenaltyKicksLine = "Five shots each. Keep your nerve and beat the keeper.";
        std::string TwoPlayersLine = "Challenge a friend on one screen: flick, score, repeat.";
        std::string PickInMenu = "Pick it in the main menu";
        QX_FIELDS(AdvertTexts, NowInZolt, TournamentLine, PenaltyKicksLine, TwoPlayersLine, PickInMenu)
    };

    /// The leaderboard screen: its title, the two tabs, what stands in the list while it is not
    /// shown, and the name of a player who has none.
    struct LeaderboardTexts {
        std::string Title = "LEADERBOARD";
        std::string GoalsDifference = "GOAL DIFFERENCE";
        std::string Wins = "WINS";
        std::string Loading = "Loading…";
        std::string SignInFirst = "Sign in with PLAY ONLINE to see the leaderboards";
        std::string Empty = "Nobody is on this leaderboard yet: win a match to be the first";
        std::string Player = "Player";
        QX_FIELDS(LeaderboardTexts, Title, GoalsDifference, Wins, Loading, SignInFirst, Empty, Player)
    };

    /// The hints of the user's first match: how to aim and flick.
    struct FirstMatchHintsTexts {
        std::string Title = "HOW TO PLAY";
        std::string Drag =
            "Drag back from one of your discs and let go: the longer the drag, the harder the flick.";
        std::string Keys =
            "Keys: Tab or the arrows pick a disc, left and right aim, up and down set the strength, "
            "Space flicks.";
        std::string GotIt = "GOT IT";
        QX_FIELDS(FirstMatchHintsTexts, Title, Drag, Keys, GotIt)
    };

    /// The list of kept replays and the bar of the replay being watched.
    struct ReplaysTexts {
        std::string Empty = "No replays yet: every match you finish is kept here.";
        std::string Watch = "WATCH";
        std::string WatchReplay = "WATCH REPLAY";
        std::string Replay = "REPLAY";
        std::string Pause = "PAUSE";
        std::string Play = "PLAY";
        std::string NextMove = "NEXT MOVE";
        std::string Leave = "LEAVE";
        // Why a kept replay cannot be watched.
        std::string Damaged = "This replay file is damaged.";
        std::string OtherVersion = "Recorded by another version of Zolt: it cannot be played here.";
        std::string Online = "An online match: kept, but it cannot be played again yet.";
        std::string CannotPlay = "This replay cannot be played the same here.";
        QX_FIELDS(ReplaysTexts, Empty, Watch, WatchReplay, Replay, Pause, Play, NextMove, Leave, Damaged,
                  OtherVersion, Online, CannotPlay)
    };

    /// The teams as players read them, by the team's own name (that of its emblem picture,
    /// "tovo_flag_Brazil"). A team missing here is shown by its English name.
    struct TeamNameTexts {
        TeamNameTexts();
        Quarnix::Data::Dictionary<std::string, std::string> Names;
        QX_FIELDS(TeamNameTexts, Names)
    };

    /// The match's line of keys: with the keyboard, and with a game controller plugged in.
    struct KeyHintTexts {
        std::string Keys = "Tab: disc   \u2190 \u2192: aim   \u2191 \u2193: strength   Space: flick";
        std::string Pad = "LB RB: disc   Stick: aim   Trigger: strength   A: flick";
        QX_FIELDS(KeyHintTexts, Keys, Pad)
    };

    /// Playing a friend by a code, and the rematch after an online match.
    struct FriendTexts {
        std::string PlayAFriend = "PLAY A FRIEND";
        std::string Title = "PLAY A FRIEND";
        std::string CreateCode = "CREATE A CODE";
        std::string OrJoin = "Or type your friend's code";
        std::string CodeHint = "Six letters";
        std::string Join = "JOIN";
        std::string YourCode = "YOUR CODE: {0}";
        std::string GiveCode = "Give this code to your friend. ← cancels";
        std::string WrongCode = "No game waits under that code: check it, or ask your friend for a new one";
        std::string TooManyTries = "Too many wrong codes: wait a few minutes before trying again";
        std::string Rematch = "REMATCH";
        std::string RematchOffered = "{0} wants a rematch";
        std::string RematchWaiting = "Waiting for {0} to accept";
        std::string RematchOff = "No rematch: {0} has left";
        QX_FIELDS(FriendTexts, PlayAFriend, Title, CreateCode, OrJoin, CodeHint, Join, YourCode, GiveCode,
                  WrongCode, TooManyTries, Rematch, RematchOffered, RematchWaiting, RematchOff)
    };

    // The groups fill themselves with English through their defaults, so a new object is complete
    // before anything is loaded.
    TextsConfig() : StreamingConfig(FILE_NAME) {}

    SettingSceneTexts SettingScene;
    MenuSceneTexts MenuScene;
    ConfigurationSceneTexts ConfigurationScene;
    TournamentSceneTexts TournamentScene;
    GameSceneTexts GameScene;
    LiveTournamentPopupTexts LiveTournamentPopup;
    ChatMessageTexts ChatMessage;
    GameMessageTexts GameMessage;
    SignInPopupTexts SignInPopup;
    LanguagePopupTexts LanguagePopup;
    AdvertTexts Advert;
    LeaderboardTexts Leaderboard;
    TeamNameTexts TeamNames;
    FirstMatchHintsTexts FirstMatchHints;
    ReplaysTexts Replays;
    KeyHintTexts KeyHint;

    FriendTexts Friend;

    QX_FIELDS(TextsConfig, SettingScene, MenuScene, ConfigurationScene, TournamentScene, GameScene,
              LiveTournamentPopup, ChatMessage, GameMessage, SignInPopup, LanguagePopup, Advert, Leaderboard,
              TeamNames, FirstMatchHints, Replays, KeyHint, Friend)
};

} // namespace Zolt::Configs
