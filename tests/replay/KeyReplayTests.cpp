#include "matchscene/MatchSceneFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/InputDriver.h"
#include "engine/render/InputSystem.h"
#include "match/KeyAimComponent.h"
#include "replay/play/ReplaySystem.h"

#include <SDL2/SDL.h>

#include <optional>
#include <string>

namespace {

using namespace ZoltTest;
using Zolt::Replay::FlickedBy;
using Zolt::Replay::ReplayRecord;
using Zolt::Replay::ReplaySystem;

/// A match played with the keys only, recorded, then watched while keys are pressed and discs dragged.
class KeyReplayTest : public DrawnMatchSceneTest {
protected:
    void SetUp() override {
        DrawnMatchSceneTest::SetUp();
        replays = &ReplaySystem::Install(*world);
        replays->Recorded = [this](const ReplayRecord& r, const std::optional<std::filesystem::path>&) {
            recorded = r;
        };
    }
    /// Space picks a disc, the arrows turn it a little differently each turn, Space flicks.
    void PlayAFrameByKeys(int frame) {
        auto* keys = Engine::FindObjectOfType<Zolt::UI::Game::KeyAimComponent>();
        if (!keys || !keys->Listening()) {
            _turnFrames = 0;
            return;
        }
        ++_turnFrames;
        if (_turnFrames == 20) Engine::InputDriver::Key(SDLK_SPACE);
        if (_turnFrames > 20 && _turnFrames < 20 + frame % 7) Engine::InputDriver::Key(SDLK_LEFT);
        if (_turnFrames == 40) Engine::InputDriver::Key(frame % 2 ? SDLK_UP : SDLK_DOWN);
        if (_turnFrames == 45) Engine::InputDriver::Key(SDLK_SPACE);
    }
    /// Presses on the user's first disc and drags two units away over a few frames, then lets go.
    void DragALocalDisc() {
        auto* c = Controller();
        if (!c || !c->View || Players()._localPlayers.empty()) return;
        Engine::Camera& camera = *c->View->FieldCamera;
        auto screen = [&](Engine::Vector3 w) {
            Engine::Vector3 s = camera.WorldToScreenPoint(w);
            return Engine::Vector2{s.x, s.y};
        };
        Engine::Vector3 at = Local(0).GetTransform().Position();
        Engine::InputDriver::PointerDown(screen(at), Engine::PointSpace::Screen);
        Steps(1);
        for (int i = 1; i <= 4; ++i) {
            Engine::InputDriver::PointerMove(screen(at - Engine::Vector3{0.5f * static_cast<float>(i), 0, 0}),
                                             Engine::PointSpace::Screen);
            Steps(1);
        }
        Engine::InputDriver::PointerUp(screen(at - Engine::Vector3{2, 0, 0}), Engine::PointSpace::Screen);
    }
    ReplaySystem* replays = nullptr;
    std::optional<ReplayRecord> recorded;

private:
    int _turnFrames = 0;
};

TEST_F(KeyReplayTest, AMatchPlayedByKeysPlaysAgainAndKeysOrDragsDuringTheReplayChangeNothing) {
    Start(Zolt::Enums::GameType::Single, 1);
    for (int i = 0; i < 60 * 60 * 6 && !recorded; ++i) {
        PlayAFrameByKeys(i);
        Steps(1);
    }
    ASSERT_TRUE(recorded);
    int persons = 0;
    for (const auto& f : recorded->Flicks)
        persons += f.By == FlickedBy::Person ? 1 : 0;
    EXPECT_GT(persons, 3) << "the keys' flicks are the person's flicks of the record";
    SCOPED_TRACE(recorded->ResultLine);

    std::optional<std::string> line, error;
    replays->Play(*recorded,
                  {[&](const std::string& l) { line = l; }, [&](const std::string& e) { error = e; }});
    for (int i = 0; i < 60 * 60 * 6 && !line && !error; ++i) {
        // The replay's user has turns too; the keys pressed in them flick nothing, and neither
        // does a drag on one of the user's discs.
        if (i % 9 == 0) Engine::InputDriver::Key(SDLK_SPACE);
        if (i % 13 == 0) Engine::InputDriver::Key(SDLK_TAB);
        if (i % 30 == 0) DragALocalDisc();
        Steps(1);
    }
    EXPECT_FALSE(error) << *error;
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, recorded->ResultLine);
}

} // namespace
