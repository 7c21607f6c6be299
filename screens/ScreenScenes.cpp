#include "screens/ScreenScenes.h"

#include "app/AppConfig.h"
#include "app/SplashSceneController.h"
#include "backend/GameServiceManager.h"
#include "look/LoadingPopupController.h"
#include "look/LocalicedPopupController.h"
#include "look/Look.h"
#include "look/NotificationPopupController.h"
#include "look/PopUpTemplates.h"
#include "screens/ConfigurationSceneController.h"
#include "screens/FriendPopupController.h"
#include "screens/LeaderboardSceneController.h"
#include "screens/MenuLoadNetState.h"
#include "screens/MenuSceneController.h"
#include "screens/SceneBuilders.h"
#include "screens/SettingSceneController.h"
#include "screens/SignInPopupController.h"
#include "ui/UIManager.h"

#include "engine/Scene.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "look/Theme.h"

namespace Zolt::UI {

using namespace Engine;
using Quarnix::Core::TypeKey;

namespace {

/// The title block: the game's name over a gold bar and the tagline; gives the tagline.
Text* Title(GameObject* canvas, Vector2 center, float scale) {
    // Sizes and offsets grow with `scale`, so the block keeps its proportions around `center`. At
    // scale 1 and (640, 420) the bar sits at y 342 and the tagline at 302; at 0.85 and (360, 560)
    // they sit at 493.7 and 459.7.
    Look::Label(canvas, "Title", "ZOLT", Look::TitleSize * scale, true, Theme::TextLight, center,
                {600 * scale, 140 * scale});
    Look::Shape(Look::Place(canvas, "TitleBar", center + Vector2{0, -78 * scale}, {150 * scale, 8 * scale}),
                Theme::Accent, 4 * scale)
        ->RaycastTarget = false;
    return Look::LocalisedLabel(canvas, "Tagline", AppConfig::Texts()->MenuScene.Tagline,
                                Look::BodySize * scale, true, Color{1, 1, 1, 0.75f},
                                center + Vector2{0, -118 * scale}, {600 * scale, 40 * scale});
}

/// A disc and a ball, as on the pitch, to give the menu its focal point.
void Pieces(GameObject* canvas, Vector2 disc, Vector2 ball) {
    // Later shapes cover earlier ones, so each shadow comes before its piece, shifted to the lower
    // right: a disc at (330, 260) has its shadow at (338, 250). Each radius is half the side (95
    // of 190), which turns the squares into circles.
    Look::Shape(Look::Place(canvas, "DiscShadow", disc + Vector2{8, -10}, {190, 190}), Color{0, 0, 0, 0.3f},
                95)
        ->RaycastTarget = false;
    Look::Shape(Look::Place(canvas, "Disc", disc, {190, 190}), Theme::Accent, 95, 10, Theme::AccentDeep)
        ->RaycastTarget = false;
    Look::Shape(Look::Place(canvas, "DiscCore", disc, {110, 110}), Color{1, 1, 1, 0.92f}, 55)->RaycastTarget =
        false;
    Look::Label(canvas, "DiscMark", "Z", 64, true, Theme::AccentDeep, disc, {110, 110});
    Look::Shape(Look::Place(canvas, "BallShadow", ball + Vector2{5, -6}, {70, 70}), Color{0, 0, 0, 0.3f}, 35)
        ->RaycastTarget = false;
    auto* picture = Look::Place(canvas, "Ball", ball, {70, 70})->AddComponent<Image>();
    picture->SetTexture("Quarnix/Game/Ball");
    picture->PreserveAspect = true;
    picture->RaycastTarget = false;
}

void BuildSplash(Scene&) {
    Look::SceneBasics();
    GameObject* canvas = Look::Canvas("Canvas");
    Look::Backdrop(canvas);
    Text* tagline = Title(canvas, {640, 420}, 1.0f);
    Text* loading = Look::LocalisedLabel(canvas, "Loading", AppConfig::Texts()->GameMessage.Loading,
                                         Look::SmallSize, false, Color{1, 1, 1, 0.6f}, {640, 120}, {300, 30});
    auto* controller =
        GameObject::Create("SplashSceneController")->AddComponent<Login::SplashSceneController>();
    // Set once AddComponent has returned, so the controller can't use these labels in code that
    // runs inside that call.
    controller->TaglineText = tagline;
    controller->LoadingText = loading;
}

void BuildMenu(Scene&) {
    Look::SceneBasics();
    GameObject* canvas = Look::Canvas("Canvas");
    Look::Backdrop(canvas);
    Text* tagline = Title(canvas, {360, 560}, 0.85f);
    Pieces(canvas, {330, 260}, {470, 200});

    GameObject* controllerObject = GameObject::Create("MenuSceneController");
    auto* view = controllerObject->AddComponent<Menu::MenuView>();
    view->TextTagline = tagline;
    const auto& texts = AppConfig::Texts()->MenuScene;
    struct Entry {
        const char* name;
        const std::string& caption;
        Ref<Button>* button;
        Ref<Text>* text;
        Look::ButtonKind kind;
    };
    Entry entries[] = {
        {"BtnSinglePlayer", texts.SinglePlayer, &view->BtnSinglePlayer, &view->TextSinglePlayer,
         Look::ButtonKind::Primary},
        {"BtnTwoPlayer", texts.TwoPlayer, &view->BtnTwoPlayer, &view->TextTwoPlayer,
         Look::ButtonKind::Secondary},
        {"BtnTournament", texts.Tournament, &view->BtnTournament, &view->TextTournament,
         Look::ButtonKind::Secondary},
        {"BtnNetPlay", texts.NetPlay, &view->BtnNetPlay, &view->TextNetPlay, Look::ButtonKind::Secondary},
        {"BtnPenaltyKicks", texts.PenaltyKicks, &view->BtnPenaltyKicks, &view->TextPenaltyKicks,
         Look::ButtonKind::Secondary},
        {"BtnLeaderboard", texts.Leaderboard, &view->BtnLeaderboard, &view->TextLeaderboard,
         Look::ButtonKind::Secondary},
        {"BtnReplays", texts.Replays, &view->BtnReplays, &view->TextReplays, Look::ButtonKind::Secondary},
    };
    float y = 600;
    for (auto& e : entries) {
        // The menu's handlers play the click.
        Button* b = Look::MakeButton(canvas, e.name, e.caption, {905, y}, {420, 66}, e.kind, false);
        *e.button = b;
        *e.text = b->GetGameObject().FindChild("Text")->GetComponent<Text>();
        y -= 80;
    }
    view->BtnSetting =
        Look::RoundButton(canvas, "BtnSetting", "⚙", {1212, 652}, 76, Look::ButtonKind::Secondary);
    Button* quit = Look::MakeButton(canvas, "BtnQuit", texts.Quit, {110, 100}, {170, 52},
                                    Look::ButtonKind::Secondary, false);
    view->BtnQuit = quit;
    view->TextQuit = quit->GetGameObject().FindChild("Text")->GetComponent<Text>();
    Look::Label(canvas, "Version", "v" + AppConfig::ClienVersion(), Look::SmallSize, false,
                Color{1, 1, 1, 0.45f}, {1200, 28}, {120, 24});
    controllerObject->AddComponent<Menu::MenuSceneController>()->View = view;
}

/// The game service's screens are ours: the leaderboard scene, and the menu's sign-in for a player
/// who is not signed in yet.
void RegisterGameServiceScreens() {
    using Quarnix::Social::GameService::GameServiceManager;
    using Quarnix::UI::UIManager;
    GameServiceManager::SetLeaderboardScreen([](const std::string& leaderboardId) {
        UIManager::OpenPopUp<PopUps::LoadingPopupController>();
        UIManager::Load<Leaderboard::LeaderboardSceneController>(
            {Leaderboard::LeaderboardSceneController::InitArgs{leaderboardId}});
    });
    GameServiceManager::SetSignInPrompt(Menu::States::MenuLoadNetState::PromptSignIn);
}

} // namespace

void RegisterScreens() {
    using Quarnix::UI::UIManager;
    SceneManager::Register(Login::SplashSceneController::UISceneName, BuildSplash);
    SceneManager::Register(Menu::MenuSceneController::UISceneName, BuildMenu);
    SceneManager::Register(Configuration::ConfigurationSceneController::UISceneName,
                           Builders::BuildConfiguration);
    SceneManager::Register(Setting::SettingSceneController::UISceneName, Builders::BuildSetting);
    SceneManager::Register(Leaderboard::LeaderboardSceneController::UISceneName, Builders::BuildLeaderboard);
    UIManager::RegisterSceneName<Login::SplashSceneController>();
    UIManager::RegisterSceneName<Menu::MenuSceneController>();
    UIManager::RegisterSceneName<Configuration::ConfigurationSceneController>();
    UIManager::RegisterSceneName<Setting::SettingSceneController>();
    UIManager::RegisterSceneName<Leaderboard::LeaderboardSceneController>();
    RegisterGameServiceScreens();
    Login::SplashSceneController::LanguagePopUp = TypeKey::Of<PopUps::LocalicedPopupController>();
    Builders::RegisterPopUpTemplates();
    Builders::RegisterPopUpTemplate(TypeKey::Of<PopUps::SignInPopupController>(), Builders::BuildSignIn);
    Builders::RegisterPopUpTemplate(TypeKey::Of<PopUps::FriendPopupController>(), Builders::BuildFriend);
}

} // namespace Zolt::UI
