#pragma once

#include "app/AdvertisingService.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/render/Text.h"

#include <string>
#include <vector>

namespace Zolt::UI::Adverts {

/// One house advert: a game mode, its picture and its lines.
struct Promotion {
    std::string Picture; // under the assets folder
    std::string Title;
    std::string Line;
};

/// The promotions, shown in turn, in the language of the texts shown now.
std::vector<Promotion> Promotions();

/// The full-screen advert while it is up: it offers its close button after `CloseDelay` seconds of
/// real time and goes away when that is pressed. The back key is its own while it is up: it closes
/// the advert once the close button shows and never reaches the scene under it.
class HouseAdvertView : public Engine::Component {
public:
    static constexpr float CloseDelay = 3;

    Engine::Ref<Engine::GameObject> CloseButton;
    Engine::Ref<Engine::GameObject> Countdown;
    Engine::Ref<Engine::Text> CountdownText;

    bool CanClose() const { return _shownFor >= CloseDelay; }
    void Close();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    float _shownFor = 0;
    int _backListener = 0;
};

/// Our own advertising service: full-screen promotions of the game's modes, drawn by the game.
/// It starts for a game identifier of seven decimal digits.
class HouseAdvertService : public Services::IAdvertisingService {
public:
    static bool IsValidGameId(const std::string& gameId);
    /// Makes this the advert manager's service.
    static void Install();

    bool IsSupported() const override { return true; }
    void Initialize(const std::string& gameId) override { _initialized = IsValidGameId(gameId); }
    /// Ready once started, while no advert of its own is up.
    bool IsReady() const override { return _initialized && !_shown; }
    void Show() override;

    /// The advert that is up, or none.
    HouseAdvertView* Shown() const { return _shown.Get(); }

private:
    bool _initialized = false;
    size_t _next = 0;
    Engine::Ref<HouseAdvertView> _shown;
};

} // namespace Zolt::UI::Adverts
