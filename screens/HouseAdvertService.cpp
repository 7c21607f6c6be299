/*
 * Shows the game's own promotions full screen, one after another. HouseAdvertService::Show builds
 * a canvas for the next promotion and puts a HouseAdvertView on it, which runs the countdown,
 * swaps in the close button and destroys the canvas. The service keeps a reference to that view
 * and is not ready again until the view is gone. The close button and the back key both go through
 * Close, which refuses until the delay is over.
 */
#include "screens/HouseAdvertService.h"

#include "look/Look.h"

#include "app/AdsManager.h"
#include "app/AppConfig.h"

#include "engine/Time.h"
#include "engine/render/Input.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "look/Theme.h"

#include <algorithm>
#include <cmath>

namespace Zolt::UI::Adverts {

using namespace Engine;

namespace {
/// Above every scene and pop-up.
constexpr int AdvertSortingOrder = 1000;
} // namespace

std::vector<Promotion> Promotions() {
    // Held in a local so that the two references below stay valid until the strings have been
    // copied.
    std::shared_ptr<Configs::TextsConfig> texts = AppConfig::Texts();
    const auto& menu = texts->MenuScene;
    const auto& advert = texts->Advert;
    return {
        {"Adverts/Tournament", menu.Tournament, advert.TournamentLine},
        {"Adverts/Penalty", menu.PenaltyKicks, advert.PenaltyKicksLine},
        {"Adverts/TwoPlayers", menu.TwoPlayer, advert.TwoPlayersLine},
    };
}

// Compares characters with '0' and '9' directly: "1234567" passes, "123456" and "12345a7" do not.
bool HouseAdvertService::IsValidGameId(const std::string& gameId) {
    return gameId.size() == 7 &&
           std::all_of(gameId.begin(), gameId.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void HouseAdvertService::Install() {
    Services::AdsManager::SetServiceFactory([] { return std::make_unique<HouseAdvertService>(); });
}

void HouseAdvertService::Show() {
    std::vector<Promotion> promotions = Promotions();
    // The counter keeps rising and the remainder picks the entry: calls 0, 1, 2 show the three in
    // order, and call 3 gives 3 % 3 = 0, the first again. The list must not be empty.
    Promotion promotion = promotions[_next++ % promotions.size()];
    std::shared_ptr<Configs::TextsConfig> texts = AppConfig::Texts();
    const auto& advert = texts->Advert;
    GameObject* root = Look::Canvas("HouseAdvert", AdvertSortingOrder);
    // Keeps the advert up when the scene under it is replaced.
    DontDestroyOnLoad(root);
    Look::Backdrop(root);
    // The veil takes every pointer event, so nothing under the advert can be pressed.
    Look::Shape(Look::Fill(root, "Veil"), Color{0.02f, 0.08f, 0.05f, 0.55f});

    GameObject* card = Look::Place(root, "Card", {640, 360}, {1120, 560});
    Look::Shape(card, Color{0.04f, 0.16f, 0.10f, 0.96f}, 28, 2, Color{1, 1, 1, 0.25f});
    GameObject* picture = Look::Place(root, "Picture", {370, 360}, {520, 440});
    auto* image = picture->AddComponent<Image>();
    image->SetTexture(promotion.Picture);
    image->PreserveAspect = true;
    image->RaycastTarget = false;

    Look::LocalisedLabel(root, "Tag", advert.NowInZolt, Look::SmallSize, true, Theme::Accent, {930, 520},
                         {520, 30});
    Look::LocalisedLabel(root, "Title", promotion.Title, Look::HeadingSize + 12, true, Theme::TextLight,
                         {930, 460}, {540, 70});
    Look::LocalisedLabel(root, "Line", promotion.Line, Look::BodySize, false, Theme::TextLight, {930, 370},
                         {480, 110});
    Look::LocalisedLabel(root, "Where", advert.PickInMenu, Look::SmallSize, false, Color{1, 1, 1, 0.7f},
                         {930, 250}, {480, 30});

    auto* view = root->AddComponent<HouseAdvertView>();
    Button* close =
        Look::MakeButton(root, "BtnClose", "X", {1160, 610}, {64, 64}, Look::ButtonKind::Secondary);
    // The raw pointer is enough, since the button and the view hang on the same root and go
    // together.
    close->OnClick.AddListener([view] { view->Close(); });
    view->CloseButton = &close->GetGameObject();
    // The button and the countdown share one spot; the view's Update swaps them when the delay
    // ends.
    close->GetGameObject().SetActive(false);
    view->CountdownText = Look::Label(root, "Countdown", "3", Look::BodySize, true, Color{1, 1, 1, 0.75f},
                                      {1160, 610}, {64, 64});
    view->Countdown = &view->CountdownText.Get()->GetGameObject();
    _shown = view;
}

void HouseAdvertView::Awake() {
    _backListener = Input::AddBackListener([this] {
        // The press is taken before Close is tried, so it is used up even while Close still
        // refuses.
        Input::TakeBackPress();
        Close();
    });
}

void HouseAdvertView::OnDestroy() {
    if (_backListener) Input::RemoveBackListener(_backListener);
}

void HouseAdvertView::Update() {
    // Unscaled time keeps the countdown running when game time is slowed or stopped.
    _shownFor += Time::UnscaledDeltaTime();
    if (!CanClose()) {
        // Rounded up: after 0.4 s the 2.6 s left show as 3, after 2.1 s the 0.9 s left show as 1.
        // Zero never appears, because CanClose is true by then.
        if (Text* countdown = CountdownText.Get())
            countdown->SetText(std::to_string(static_cast<int>(std::ceil(CloseDelay - _shownFor))));
        return;
    }
    if (GameObject* close = CloseButton.Get(); close && !close->ActiveSelf()) {
        close->SetActive(true);
        if (GameObject* countdown = Countdown.Get()) countdown->SetActive(false);
    }
}

void HouseAdvertView::Close() {
    // Needed for the back key, which can call this before the button shows.
    if (!CanClose()) return;
    Destroy(&GetGameObject());
}

} // namespace Zolt::UI::Adverts
