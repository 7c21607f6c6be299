#pragma once

#include "engine/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zolt::UI::Game::Scripted {

/// What a scripted cup has seen so far.
struct CupRun {
    bool Autoplay = false;
    /// Matches the user played.
    int Played = 0;
    bool Reported = false;
    std::function<void(const std::string&)> Finished;
};

/// The cup's closing line: {"mode":"tournament","rounds":[[[first,second],…],…],"userOut":ROUND|null,
/// "won":BOOL}. `userOut` is the round (from 1) the user lost.
std::string CupLine(const CupRun& run);

/// On the bracket: once the scene has settled, starts the next match (autoplay) or, when the cup
/// is finished, reports the closing line once.
class BracketDriver : public Engine::Component {
public:
    std::shared_ptr<CupRun> Run;

protected:
    void Update() override;

private:
    int _frames = 0;
    bool _done = false;
};

/// Writes a cup match's line in the frame after the match's end: the result command executed at the
/// end has started by then and entered (and saved) the result in the cup, so that a line read means
/// the cup has kept its match.
class DeferredLine : public Engine::Component {
public:
    std::function<void(const std::string&)> Write;
    std::string Line;

protected:
    void Update() override;

private:
    bool _written = false;
};

/// On a cup match's result: with autoplay, goes on to the bracket after a second of game time.
class ResultDriver : public Engine::Component {
protected:
    void Update() override;

private:
    float _shownFor = 0;
    bool _done = false;
};

} // namespace Zolt::UI::Game::Scripted
