/*
 * Sends chat phrases through the callback given to Init, both on a repeating timer and after
 * goals. Until Init has stored that callback, and again after it is released, the timer and goal
 * handlers return at once. Counters limit how often each kind of phrase is tried.
 */
#include "match/scene/AIPlayerController.h"

#include "match/GameRandom.h"

namespace Zolt::UI::Game {

using Enums::MessageType;

void AIPlayerController::Init(std::function<void(MessageType)> acceptMessage) {
    _popup = std::move(acceptMessage);
    _randomMessageCount = _biggerScoreMessageCount = _goalForOpponentMessageCount = _goalForAIMessageCount =
        0;
    _randomMessages = {MessageType::Message1, MessageType::Message3, MessageType::Message5};
    _biggerScoreMessages = {MessageType::Message2, MessageType::Message4, MessageType::Message8};
    _goalForOpponentMessages = {MessageType::Message6, MessageType::Message9};
    _goalForAIMessages = {MessageType::Message7};
    ScheduleUpdate(RANDOM_MESSAGE_FREQUENCY_IN_SEC, true);
}

bool AIPlayerController::SendMessage(const std::vector<MessageType>& list, float chance) {
    if (!_popup || list.empty()) return false;
    // A chance of 1 gets through on any draw from 0 to 1, which is how the timer's phrases skip
    // this second draw.
    if (GameRandom::Range(0, 1) > chance) return false;
    _popup(list[static_cast<size_t>(GameRandom::RangeInt(0, static_cast<int>(list.size()) - 1))]);
    return true;
}

void AIPlayerController::OnScheduledUpdate() {
    if (!_popup) return;
    // Once three phrases are out, the next tick ends the schedule.
    if (_randomMessageCount > MAX_RANDOM_MESSAGE - 1) {
        UnscheduleUpdate();
        return;
    }
    // One tick in 20 speaks if the draws are even; at 5 seconds a tick that is about one phrase in
    // 100 seconds.
    if (GameRandom::Range(0, 1) <= 0.05f) {
        SendMessage(_randomMessages, 1);
        ++_randomMessageCount;
    }
}

void AIPlayerController::GoalForAI(const Domain::MatchResult::Score& score) {
    if (!_popup) return;
    if (score.FirstTeam < score.SecondTeam) {
        if (_biggerScoreMessageCount <= 0) {
            SendMessage(_biggerScoreMessages, 0.5f);
            // Counts the try, not the phrase: a draw that sends nothing uses it up too.
            ++_biggerScoreMessageCount;
        }
    } else if (_goalForOpponentMessageCount <= 0) {
        SendMessage(_goalForOpponentMessages, 0.5f);
        ++_goalForOpponentMessageCount;
    }
}

void AIPlayerController::GoalForOpponent(const Domain::MatchResult::Score&) {
    if (!_popup) return;
    if (_goalForAIMessageCount <= 0) {
        SendMessage(_goalForOpponentMessages, 0.5f);
        ++_goalForAIMessageCount;
    }
}

} // namespace Zolt::UI::Game
