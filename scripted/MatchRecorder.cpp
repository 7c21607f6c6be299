/*
 * Gathers one match's numbers from two directions: flicks arrive through move events, while score,
 * fouls and shoot-out state are read from the match model on updates. Watch has to come first,
 * because Poll returns at once without a controller. Finish takes a last reading and closes the
 * record, after which updates no longer poll.
 */
#include "scripted/MatchRecorder.h"

#include "match/GameTime.h"
#include "match/scene/AIPlayerComponent.h"
#include "match/scene/GameSceneController.h"

#include <cmath>

namespace Zolt::UI::Game::Scripted {

namespace {
auto Counter(MatchRecorder& recorder) {
    Engine::Ref<MatchRecorder> self = &recorder;
    return [self](const Domain::MoveData& move) {
        if (MatchRecorder* r = self.Get()) r->CountMove(move);
    };
}
} // namespace

void MatchRecorder::CountMove(const Domain::MoveData& move) {
    ++Moves;
    // Each component is rounded to thousandths and mixed in low byte first: 1.5 becomes 1500, so
    // the bytes are DC 05 00 00. Changing the rounding or the byte order changes every
    // fingerprint.
    for (float f : {move.Force.x, move.Force.y}) {
        auto v = static_cast<std::int32_t>(std::lround(f * 1000));
        for (int i = 0; i < 4; ++i) {
            Fingerprint ^= static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
            Fingerprint *= 16777619u;
        }
    }
    if (!Counted.Empty()) Counted.Invoke(move);
}

void MatchRecorder::CountShots(Components::AIPlayerComponent& player) {
    player.OnMoveFinished.Add(Counter(*this));
}

void MatchRecorder::Watch(GameSceneController& controller) {
    _controller = &controller;
    auto count = Counter(*this);
    if (GameView* view = controller.View.Get())
        if (PlayersController* players = view->Players.Get()) {
            players->OnMoveCompleted.Add(count);
            players->OnMoveRemoteCompleted.Add(count);
        }
    if (auto* ai = controller.AIPlayerComponent.Get()) ai->OnMoveFinished.Add(count);
}

void MatchRecorder::OnUpdate() {
    if (!Finished) Poll();
}

void MatchRecorder::Poll() {
    GameSceneController* c = _controller.Get();
    if (!c || !c->Model) return;
    const GameModel& model = *c->Model;
    int total = model.Score.FirstTeam + model.Score.SecondTeam;
    // The model counts the fouls (a match resumed after a restart brings its own back).
    if (total > _lastTotal) Goals += total - _lastTotal;
    Fouls = model.Fouls;
    if (model.PenaltyRound > 0 && !Shootout) {
        Shootout = true;
        RegularScore = model.Score;
    }
    // Stored even when the total fell: readings of 3, 2, 3 count the last step as one more goal.
    _lastTotal = total;
}

void MatchRecorder::Finish() {
    if (Finished) return;
    // Picks up a goal scored since the last update, which no later poll would see.
    Poll();
    Finished = true;
    GameSeconds = Domain::GameTime::GetCurrentSceneTime();
    GameSceneController* c = _controller.Get();
    if (!c || !c->Model) return;
    if (!Shootout) RegularScore = c->Model->Score;
    // The redirect that ends a shoot-out has already counted the kick that is not taken.
    if (Shootout) Kicks = std::max(0, c->Model->PenaltyRound - 1);
}

} // namespace Zolt::UI::Game::Scripted
