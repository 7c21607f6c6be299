#include "ScreensFixture.h"

#include "engine/render/DisplayBackend.h"

#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

using namespace Zolt;
using namespace Zolt::UI;
using Quarnix::UI::UIManager;
using Zolt::Enums::GameType;

namespace {

struct Screen {
    std::string flag;     // --screen
    std::string gameType; // --game-type, or empty
};

/// A picture in one pixel format, for comparing.
Engine::SurfacePtr Argb(SDL_Surface* surface) {
    return Engine::SurfacePtr(surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)
                                      : nullptr);
}

/// The share of pixels in which two pictures of the same size agree to within a few steps.
double Likeness(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return 0;
    long same = 0;
    for (int y = 0; y < a->h; ++y) {
        auto* pa = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        auto* pb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            bool close = true;
            for (int shift : {0, 8, 16})
                close = close && std::abs(int((pa[x] >> shift) & 0xff) - int((pb[x] >> shift) & 0xff)) <= 24;
            same += close;
        }
    }
    return static_cast<double>(same) / (static_cast<double>(a->w) * a->h);
}

/// `zolt --screen` started as a person would start it, and its screenshot set against each screen
/// as this test reaches it through the menu.
class ScreenFlagTest : public ZoltTest::ScreensTest {
protected:
    /// The picture `zolt --headless --screen ...` leaves after its frames.
    Engine::SurfacePtr Started(const Screen& s) {
        auto shot = folder.Path() / ("zolt-" + s.flag + s.gameType + ".png");
        auto data = folder.Path() / ("data-" + s.flag + s.gameType);
        std::string command = std::string("'") + ZOLT_PATH +
                              "' --headless --fixed-dt 0.0166 --frames 90 --no-adverts" + " --data-dir '" +
                              data.string() + "' --screenshot '" + shot.string() + "' --screen " + s.flag +
                              (s.gameType.empty() ? "" : " --game-type " + s.gameType);
        int rc = std::system(command.c_str());
        EXPECT_EQ(rc, 0) << command;
        return Argb(Engine::SurfacePtr(IMG_Load(shot.c_str())).get());
    }
    /// The same screen reached in this process.
    Engine::SurfacePtr Reached(const Screen& s) {
        TearDown();
        SetUp();
        LaunchToMenu();
        if (s.flag == "config") {
            GameType type = Quarnix::Core::EnumParse<GameType>(s.gameType).value();
            UIManager::Load<Configuration::ConfigurationSceneController>(
                {Configuration::ConfigurationSceneController::InitArgs(type)});
        } else if (s.flag == "setting") {
            UIManager::Load<Setting::SettingSceneController>();
        }
        Step(60);
        return Argb(display->LastFrame().get());
    }
};

TEST_F(ScreenFlagTest, EachScreenValueStartsOnItsScreen) {
    const Screen screens[] = {{"menu", ""},
                              {"setting", ""},
                              {"config", "Single"},
                              {"config", "TwoPlayers"},
                              {"config", "Tournament"},
                              {"config", "Remote"},
                              {"config", "Penalty"}};
    std::vector<Engine::SurfacePtr> started, reached;
    for (const Screen& s : screens) {
        started.push_back(Started(s));
        ASSERT_TRUE(started.back()) << s.flag << " " << s.gameType << ": " << IMG_GetError();
        EXPECT_EQ(started.back()->w, 1280);
    }
    for (const Screen& s : screens) {
        reached.push_back(Reached(s));
        ASSERT_TRUE(reached.back());
    }
    // Each picture differs from its own screen far less than from any other.
    for (size_t i = 0; i < std::size(screens); ++i) {
        SCOPED_TRACE(screens[i].flag + " " + screens[i].gameType);
        double own = 1 - Likeness(started[i].get(), reached[i].get());
        EXPECT_LT(own, 0.03);
        for (size_t j = 0; j < std::size(screens); ++j) {
            if (j == i) continue;
            // Two game types may differ by a label only: still several times as many pixels.
            double other = 1 - Likeness(started[i].get(), reached[j].get());
            EXPECT_GT(other, 3 * own + 0.0005) << "as like screen " << j << " as its own";
        }
    }
}

} // namespace
