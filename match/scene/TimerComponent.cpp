/*
 * Cuts a time in seconds down to minutes and seconds and writes it to the clock's label when there
 * is one.
 */
#include "match/scene/TimerComponent.h"

#include <cmath>
#include <cstdio>

namespace Zolt::UI::Game {

std::string TimerComponent::Format(float time) {
    long whole = 0;
    // NaN, infinity and negative times leave 0, and fractions are dropped: 125.9 becomes 125 and
    // prints 02:05.
    if (time >= 0 && std::isfinite(time)) whole = static_cast<long>(std::trunc(time));
    long minutes = whole / 60;
    long seconds = whole % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", minutes, seconds);
    return text;
}

void TimerComponent::SetTime(float time) {
    if (Engine::Text* t = _timer.Get()) t->SetText(Format(time));
}

} // namespace Zolt::UI::Game
