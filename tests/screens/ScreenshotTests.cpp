#include "ScreensFixture.h"

#include "look/LocalicedPopupController.h"
#include "look/NotificationPopupController.h"
#include "screens/SignInPopupController.h"
#include "ui/UIPopUpGlass.h"

#include "engine/World.h"
#include "engine/render/Button.h"
#include "engine/render/InputField.h"
#include "engine/render/Text.h"

#include <filesystem>

using namespace Zolt;
using namespace Zolt::UI;
using Quarnix::UI::UIManager;
using Zolt::Enums::GameType;

namespace {

struct Size {
    int w, h;
};
const Size Sizes[] = {{1280, 720}, {1920, 1080}, {1024, 768}};

/// Every screen at the usual sizes: saved for people to look at, and checked for what spoils a
/// screen: a label wider than its place, a button off the screen, too small or on top of another.
class ScreenshotTest : public ZoltTest::ScreensTest {
protected:
    // Gives names such as "screens-menu-1280x720.png", so two screens looked at under one name
    // would overwrite each other. A failed save ends only this helper, and Look still goes on to
    // the layout checks.
    void Save(const std::string& name, Size size) {
        std::string error;
        auto path =
            std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) /
            ("screens-" + name + "-" + std::to_string(size.w) + "x" + std::to_string(size.h) + ".png");
        ASSERT_TRUE(display->SaveScreenshot(path, error)) << error;
    }
    // The component's object must carry a RectTransform, as the result is used without a null
    // check.
    static Engine::Rect RectOf(const Engine::Component& c) {
        return c.GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
    }
    // The strict comparisons let rectangles touch: one spanning 0 to 100 and another starting at
    // 100 do not overlap.
    static bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
        return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
    }
    void ExpectTidy(Size size) {
        // The tighter axis decides the scale: 1920x1080 gives 1.5, while 1024x768 gives min(0.8,
        // 1.067) = 0.8.
        float scale = std::min(size.w / 1280.0f, size.h / 720.0f);
        for (auto* text : Engine::FindObjectsOfType<Engine::Text>()) {
            if (text->GetText().empty()) continue;
            Engine::Rect r = RectOf(*text);
            // The preferred width is scaled before it is compared with the screen rectangle: a
            // label 200 wide needs 300 pixels at 1920x1080, with 2 pixels of tolerance.
            float width = text->PreferredSize().x * scale;
            EXPECT_LE(width, r.Width + 2) << "\"" << text->GetText() << "\" (" << text->GetGameObject().Name()
                                          << ") is wider than its place";
        }
        // The glass behind a pop-up covers the screen on purpose, and a pop-up lies over the scene:
        // buttons are kept apart within the scene and within each pop-up.
        std::vector<Engine::Button*> buttons;
        for (auto* b : Engine::FindObjectsOfType<Engine::Button>())
            if (!b->GetGameObject().GetComponent<Quarnix::UI::UIPopUpGlass>()) buttons.push_back(b);
        // Climbs to the topmost parent, which tells whether two buttons belong to the same scene
        // canvas or pop-up.
        auto root = [](Engine::Button* b) {
            Engine::GameObject* o = &b->GetGameObject();
            while (o->Parent())
                o = o->Parent();
            return o;
        };
        for (size_t i = 0; i < buttons.size(); ++i) {
            Engine::Rect r = RectOf(*buttons[i]);
            const std::string& name = buttons[i]->GetGameObject().Name();
            EXPECT_GE(r.X, 0) << name;
            EXPECT_GE(r.Y, 0) << name;
            // Half a pixel is allowed for rounding of the scaled layout at the right and bottom
            // edges.
            EXPECT_LE(r.X + r.Width, static_cast<float>(size.w) + 0.5f) << name;
            EXPECT_LE(r.Y + r.Height, static_cast<float>(size.h) + 0.5f) << name;
            // The shorter side counts, and the limit follows the scale: 54 pixels at 1920x1080 and
            // 28.8 at 1024x768.
            EXPECT_GE(std::min(r.Width, r.Height), 36 * scale) << name << " is small for a mouse";
            // Starting at i + 1 compares each pair once and never a button with itself.
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(root(buttons[i]) == root(buttons[j]) && Overlap(r, RectOf(*buttons[j])))
                    << name << " and " << buttons[j]->GetGameObject().Name() << " overlap";
        }
    }
    /// Resizes, lets the layout follow, saves and checks.
    void Look(const std::string& name) {
        for (Size size : Sizes) {
            SCOPED_TRACE(name + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            display->Resize(size.w, size.h);
            Step(40);
            Save(name, size);
            ExpectTidy(size);
        }
        // The window keeps its size between calls, so it is put back for whatever the test does
        // next.
        display->Resize(1280, 720);
        Step(2);
    }
};

TEST_F(ScreenshotTest, TheMenuTheSettingsAndThePopUps) {
    LaunchToMenu();
    Look("menu");
    UIManager::OpenPopUp<PopUps::NotificationPopupController>(
        {PopUps::NotificationPopupController::OpenArgs("Connection Failed")});
    Step(10);
    Look("notification");
    UIManager::Load<Setting::SettingSceneController>();
    Step(10);
    Look("setting");
    // Settings() is dereferenced here, so the scene must have finished loading in the frames
    // stepped above.
    Click(Settings()->View->BtnChangeLenguage.Get(), 10);
    Look("language");
}

TEST_F(ScreenshotTest, TheSignInPopUpEmptyAndFilledIn) {
    LaunchToMenu();
    auto* popUp = UIManager::OpenPopUp<PopUps::SignInPopupController>();
    ASSERT_NE(popUp, nullptr);
    Step(30);
    // The name field has the focus at first: only its caret shows in it.
    Look("signin");
    auto shown = [](const Engine::Text* t) {
        return t && t->GetGameObject().ActiveInHierarchy() && t->Enabled();
    };
    EXPECT_EQ(popUp->_titleText->GetText(), "SIGN IN");
    EXPECT_TRUE(shown(popUp->_titleText.Get()));
    EXPECT_TRUE(popUp->_nameField->IsFocused());
    EXPECT_EQ(popUp->_nameField->TextComponent->GetText(), "");
    EXPECT_TRUE(popUp->_errorText->GetText().empty());
    popUp->_nameField->SetText("Ada Lovelace");
    popUp->_passwordField->SetText("analytical");
    popUp->_errorText->SetText("Wrong password");
    Look("signin-filled");
    // The name is drawn as typed, the password as one star a letter, the refusal below them.
    EXPECT_EQ(popUp->_nameField->TextComponent->GetText(), "Ada Lovelace");
    EXPECT_EQ(popUp->_passwordField->TextComponent->GetText(), "**********");
    EXPECT_TRUE(shown(popUp->_errorText.Get()));
    EXPECT_TRUE(shown(popUp->_nameField->TextComponent.Get()));
    EXPECT_TRUE(shown(popUp->_passwordField->TextComponent.Get()));

    // The longest name keeps to one line inside its field (drawn smaller), as a long password does.
    popUp->_nameField->SetText(std::string(32, 'W'));
    popUp->_passwordField->SetText(std::string(40, 'p'));
    Step(10);
    Save("signin-long", {1280, 720});
    auto bright = [](Engine::Color c) { return c.r > 0.7f && c.g > 0.7f && c.b > 0.7f; };
    for (const Engine::InputField* field : {popUp->_nameField.Get(), popUp->_passwordField.Get()}) {
        SCOPED_TRACE(field->GetGameObject().Name());
        Engine::Rect box = RectOf(*field);
        // The bright pixels (the text and the caret; not the field's faint outline) in and beside
        // the field, in screen points (y up): none beside it, and only the rows of one line.
        const float left = box.X, right = box.X + box.Width, bottom = box.Y, top = box.Y + box.Height;
        EXPECT_EQ(CountFramePixels({left - 30, bottom}, {left + 1, top}, bright), 0);
        EXPECT_EQ(CountFramePixels({right - 1, bottom}, {right + 30, top}, bright), 0);
        float minY = 1e9f, maxY = -1;
        for (float y = bottom - 4; y <= top + 4; ++y)
            if (CountFramePixels({left, y}, {right, y}, bright) > 0)
                minY = std::min(minY, y), maxY = std::max(maxY, y);
        ASSERT_GE(maxY, 0);
        EXPECT_GE(minY, bottom + 2);
        EXPECT_LE(maxY, top - 2);
        EXPECT_LE(maxY - minY, box.Height * 0.6f) << "more than one line";
    }
}

TEST_F(ScreenshotTest, TheConfigurationForEachGameType) {
    for (GameType type : {GameType::Single, GameType::TwoPlayers, GameType::Tournament, GameType::Remote,
                          GameType::Penalty}) {
        // The fixture has already run SetUp once before the body, so each pass first tears down
        // the running game; the last one is left to the framework's own TearDown.
        TearDown();
        SetUp();
        LaunchToMenu();
        UIManager::Load<Configuration::ConfigurationSceneController>(
            {Configuration::ConfigurationSceneController::InitArgs(type)});
        Step(10);
        Look("config-" + std::string(Quarnix::Core::EnumName(type)));
    }
}

} // namespace
