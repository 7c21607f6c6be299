#pragma once

#include "app/MessageType.h"
#include "core/QxBehaviour.h"
#include "match/MatchResult.h"

#include <functional>
#include <vector>

namespace Zolt::UI::Game {

/// The computer's chat in a match dressed as an online one. Switched off unless set up.
class AIPlayerController : public Quarnix::Core::MonoScheduledBehaviour {
public:
    static constexpr int MAX_RANDOM_MESSAGE = 3;
    static constexpr int MAX_BIGGER_SCORE_MESSAGE = 1;
    static constexpr int MAX_GOAL_FOR_OPPONENT_MESSAGE = 1;
    static constexpr int MAX_GOAL_FOR_AI_MESSAGE = 1;
    static constexpr float RANDOM_MESSAGE_FREQUENCY_IN_SEC = 5.0f;

    /// Switches on; `acceptMessage` shows a phrase as the opponent's (the online panel's chat).
    void Init(std::function<void(Enums::MessageType)> acceptMessage);
    void GoalForAI(const Domain::MatchResult::Score& score);
    void GoalForOpponent(const Domain::MatchResult::Score& score);
    bool IsEnabled() const { return static_cast<bool>(_popup); }

protected:
    void OnScheduledUpdate() override;
    void OnReleaseResources() override { _popup = nullptr; }

private:
    bool SendMessage(const std::vector<Enums::MessageType>& list, float chance);

    int _randomMessageCount = 0;
    int _biggerScoreMessageCount = 0;
    int _goalForOpponentMessageCount = 0;
    int _goalForAIMessageCount = 0;
    std::vector<Enums::MessageType> _randomMessages;
    std::vector<Enums::MessageType> _biggerScoreMessages;
    std::vector<Enums::MessageType> _goalForOpponentMessages;
    std::vector<Enums::MessageType> _goalForAIMessages;
    std::function<void(Enums::MessageType)> _popup;
};

} // namespace Zolt::UI::Game
