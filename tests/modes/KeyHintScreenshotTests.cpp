/*
 * Draws a real match, saves frames as pictures and checks them in two ways: by the text the hint
 * component holds and by counting pixels in the drawn frame. The pixel checks are relative: the
 * hint is compared with the bare pitch measured at the start of the turn, and the arrow with the
 * opposite side of the same disc. The order of steps matters, because a baseline taken after the
 * hint has faded in would compare the hint with itself.
 */
#include "ShippedLanguage.h"
#include "matchscene/MatchSceneFixture.h"

#include "app/AppController.h"
#include "app/AppRegistration.h"
#include "app/LocalisedTextWithRTLSupport.h"
#include "engine/render/InputDriver.h"
#include "engine/render/InputSystem.h"
#include "engine/render/RectTransform.h"
#include "match/KeyAimComponent.h"
#include "match/scene/KeyHintComponent.h"
#include "modes/TournamentScene.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;
using Engine::Color;
using Quarnix::Localisation::LocalisationLanguageType;

/// The key hint and an aim set by keys, as a player sees them; each frame is saved and checked.
class KeyHintScreenshotTest : public DrawnMatchSceneTest {
protected:
    // Both registrations come before the wait, and a test body starts only once the application
    // controller reports that it is ready.
    void SetUp() override {
        DrawnMatchSceneTest::SetUp();
        Zolt::UI::Tournament::RegisterTournamentScene();
        Zolt::RegisterApplication();
        ASSERT_TRUE(StepUntil([] { return Zolt::AppController::Instance()->IsReady(); }, 1));
    }
    // ASSERT_TRUE returns from this helper only. A failed save marks the test as failed, but the
    // caller still goes on to its own checks.
    void Save(const std::string& name) {
        std::string error;
        ASSERT_TRUE(display->SaveScreenshot(std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / name, error))
            << error;
    }
    // The result of the search is dereferenced at once, so call this and the helpers built on it
    // only while a match scene with the hint is loaded.
    KeyHintComponent& Hint() { return *Engine::FindObjectOfType<KeyHintComponent>(); }
    Engine::Rect HintArea() { return Hint()._hint->GetComponent<Engine::RectTransform>()->ScreenRect(); }
    /// Light pixels (the hint's letters) in the hint's place.
    int LettersInHint() {
        // All three channels must pass 0.8, which keeps coloured pixels out: (0.9, 0.9, 0.7) is
        // not counted.
        Engine::Rect r = HintArea();
        return CountFramePixels({r.X, r.Y}, {r.X + r.Width, r.Y + r.Height},
                                [](Color p) { return p.r > 0.8f && p.g > 0.8f && p.b > 0.8f; });
    }
    /// Mean brightness of the hint's place inside its rounded ends (the pill darkens the pitch).
    float BrightnessInHint() {
        // Samples a grid instead of each pixel. A place 200 wide and 30 high gives 23 columns and
        // 8 rows, 184 samples. The three channels are added and not divided by three, so the
        // result runs from 0 to 3.
        Engine::Rect r = HintArea();
        float sum = 0;
        int n = 0;
        for (float x = r.X + 20; x < r.X + r.Width - 20; x += 7)
            for (float y = r.Y + 3; y < r.Y + r.Height - 3; y += 3) {
                Color c = FramePixel({x, y});
                sum += c.r + c.g + c.b;
                ++n;
            }
        // A place 40 or less wide, or 6 or less high, yields no samples; 0 is returned instead of
        // dividing by zero.
        return n ? sum / static_cast<float>(n) : 0;
    }
};

TEST_F(KeyHintScreenshotTest, TheHintShowsTheKeysInEveryLanguageDuringTheUsersTurnOnly) {
    Start(Zolt::Enums::GameType::Single);
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(2));
    // The frame the turn began in: the hint only starts to fade in, the pitch shows in its place.
    const int pitchLines = LettersInHint();
    const float pitch = BrightnessInHint();
    // Time for the fade to finish. Both pitch baselines must be read before this.
    Steps(30);
    std::vector<int> letters;
    std::vector<float> brightness;
    for (LocalisationLanguageType language :
         {LocalisationLanguageType::English, LocalisationLanguageType::Hebrew,
          LocalisationLanguageType::Spanish, LocalisationLanguageType::German,
          LocalisationLanguageType::French}) {
        std::string name = Quarnix::Core::EnumName(language);
        SCOPED_TRACE(name);
        ShippedLanguage shown(language);
        Steps(3);
        ASSERT_TRUE(In<State::GameTurnState>());
        Save("keyhint-" + name + ".png");
        EXPECT_TRUE(Hint().Showing());
        // The cast gives access to the source text. What a right-to-left text draws differs from
        // its source, so comparing the source lets one check serve all five languages.
        auto* text = dynamic_cast<Gorvane::Components::LocalisedTextWithRTLSupport*>(Hint()._text.Get());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->SourceText(), Zolt::AppConfig::Texts()->KeyHint.Keys);
        EXPECT_EQ(text->IsConverted(), language == LocalisationLanguageType::Hebrew)
            << "right to left in Hebrew only";
        letters.push_back(LettersInHint());
        brightness.push_back(BrightnessInHint());
    }
    // The computer's turn: the hint is gone and the pitch shows there again.
    ASSERT_TRUE(StepUntilIn<State::GameWaitState>(20));
    Steps(20);
    Save("keyhint-computers-turn.png");
    EXPECT_FALSE(Hint().Showing());
    EXPECT_FALSE(Hint()._hint->ActiveInHierarchy()) << "faded out";
    // On the scale of 0 to 3 this allows about 0.017 for each channel.
    EXPECT_NEAR(BrightnessInHint(), pitch, 0.05f);
    for (size_t i = 0; i < letters.size(); ++i) {
        SCOPED_TRACE(i);
        // The floor of 250 counts when the pitch is nearly free of light pixels; otherwise the
        // pitch's own lines set the bar. With 100 light pixels before, 250 must be passed, and
        // with 200 it is 400.
        EXPECT_GT(letters[i], std::max(250, 2 * pitchLines)) << "the letters are not drawn";
        EXPECT_LT(brightness[i], pitch * 0.8f) << "the pill under the letters is not drawn";
    }
}

TEST_F(KeyHintScreenshotTest, WithAControllerPluggedInTheHintNamesItsSticksAndButtonsAndWithoutItTheKeys) {
    ASSERT_TRUE(world->GetSystem<Engine::InputSystem>()->Controllers().Enable()) << SDL_GetError();
    // Enabling SDL's controllers can queue events for pads that are really plugged into the
    // machine. They are dropped so that the hint starts with the keys' text.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Start(Zolt::Enums::GameType::Single);
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(2));
    Steps(20);
    auto source = [&] {
        return dynamic_cast<Gorvane::Components::LocalisedTextWithRTLSupport*>(Hint()._text.Get())
            ->SourceText();
    };
    const auto& texts = Zolt::AppConfig::Texts()->KeyHint;
    EXPECT_EQ(source(), texts.Keys);
    // A slight tilt of 0.1 is enough to switch the hint. The id 2 has to match the one in the
    // removal event below.
    Engine::InputDriver::ControllerAxis(2, SDL_CONTROLLER_AXIS_LEFTX, 0.1f);
    Steps(2);
    Save("keyhint-controller.png");
    EXPECT_EQ(source(), texts.Pad);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 2;
    Engine::InputDriver::Push(removed);
    Steps(2);
    EXPECT_EQ(source(), texts.Keys);
}

TEST_F(KeyHintScreenshotTest, AnAimSetByKeysIsDrawnAsADragDrawsIt) {
    Start(Zolt::Enums::GameType::Single);
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(2));
    Steps(30);
    FlickDriver::FinishGlides(*Controller()->View);
    Steps(2);
    auto* keys = Engine::FindObjectOfType<KeyAimComponent>();
    // Turn from the ball by 30 degrees, at full strength.
    for (int key : {SDLK_SPACE, SDLK_LEFT, SDLK_LEFT, SDLK_LEFT, SDLK_LEFT, SDLK_LEFT, SDLK_LEFT, SDLK_LEFT,
                    SDLK_LEFT, SDLK_LEFT, SDLK_LEFT, SDLK_UP, SDLK_UP, SDLK_UP, SDLK_UP}) {
        // One step after each key, so that the presses arrive in separate frames. Ten lefts make
        // up the 30 degrees, 3 for each press.
        Engine::InputDriver::Key(key);
        Steps(1);
    }
    Components::PlayerComponent* disc = keys->Picked();
    ASSERT_NE(disc, nullptr);
    Steps(2);
    Save("keyaim.png");
    // The arrow stands 3 units from the disc on the side it will go to, the strength circle round it.
    auto screen = [&](Engine::Vector3 w) {
        Engine::Vector3 s = Controller()->View->FieldCamera->WorldToScreenPoint(w);
        return Engine::Vector2{s.x, s.y};
    };
    // Degrees to radians: 30 degrees become 0.5236, which puts the arrow's point about 2.6 to the
    // right of the disc and 1.5 above it, in field units.
    float r = keys->AimDegrees() * 0.017453292f;
    Engine::Vector3 at = disc->GetTransform().Position();
    Engine::Vector2 arrow = screen(at + Engine::Vector3{std::cos(r) * 3, std::sin(r) * 3, 0});
    // The mirrored point serves as the control. Gold that surrounds the disc evenly counts on both
    // sides and cancels out, so the surplus of 300 pixels has to come from the arrow.
    Engine::Vector2 behind = screen(at - Engine::Vector3{std::cos(r) * 3, std::sin(r) * 3, 0});
    // The arrow is drawn in the accent's gold.
    auto drawnNear = [&](Engine::Vector2 p) {
        return CountFramePixels({p.x - 25, p.y - 25}, {p.x + 25, p.y + 25}, [](Color c) {
            return c.r > 0.8f && c.g > 0.5f && c.g < 0.85f && c.b < 0.35f;
        });
    };
    EXPECT_GT(drawnNear(arrow), drawnNear(behind) + 300) << "no arrow where the disc is to go";
}

} // namespace
