/*
 * Checks the easing curves at known points, then runs tweens in a test world by stepping its
 * frames by hand. A tween started with a token reports through that token, and Watch turns the
 * report into text in `answers`, so tests can compare both what was reported and in which order.
 * Completions arrive when a tween ends; faults arrive later, from the manager's periodic check for
 * tokens whose tween is gone. That delay is why several tests step well past the end of a tween
 * before looking.
 */
#include "support/TestWorld.h"

#include "utils/Easing.h"
#include "utils/SceneObjectUtils.h"
#include "utils/Tween.h"
#include "utils/TweenExtention.h"
#include "utils/TweenManager.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"

#include <vector>

using namespace Quarnix::Utils;
using Engine::GameObject;
using Engine::Vector3;

namespace {

class TweenTest : public ZoltTest::TestWorld {
protected:
    /// Adds a responder that records "done" or "fault" on `answers`.
    void Watch(const TweenToken& token) {
        token->AddResponder(Quarnix::Core::Responder<GameObject>(
            [this](GameObject* target) {
                // A completion without a target is recorded as "done:none", so it cannot pass for
                // a normal one.
                answers.push_back(target ? "done:" + target->Name() : "done:none");
            },
            [this](GameObject*) { answers.push_back("fault"); }));
    }
    // In order of arrival, across the tokens watched in one test.
    std::vector<std::string> answers;
};

// Expected values worked out from Penner's equations by hand:
//   in-back(t)     = t²((s + 1)t − s), s = 1.70158
//   out-elastic(t) = 2^(−10t) · sin((t − p/4) · 2π / p) + 1, p = 0.3
struct CurvePoint {
    EaseType type;
    float t;
    float expected;
};

// The points favour places where curves are easily got wrong: both ends, the dip of in-back below
// 0 and the overshoot of out-elastic above 1. The tolerance of 2e-4 leaves room for float
// rounding.
TEST(Easing, CurvesAtKnownPoints) {
    const CurvePoint points[] = {
        {EaseType::Linear, 0.25f, 0.25f},
        {EaseType::EaseInQuad, 0.5f, 0.25f},
        {EaseType::EaseOutQuad, 0.5f, 0.75f},
        {EaseType::EaseInCubic, 0.5f, 0.125f},
        {EaseType::EaseInBack, 0.0f, 0.0f},
        {EaseType::EaseInBack, 0.5f, -0.0876975f}, // 0.25 · (1.35079 − 1.70158)
        {EaseType::EaseInBack, 0.2f, -0.0464506f}, // 0.04 · (0.540316 − 1.70158)
        {EaseType::EaseInBack, 1.0f, 1.0f},
        {EaseType::EaseOutElastic, 0.1f, 1.25f},       // 0.5 · sin(π/6) + 1
        {EaseType::EaseOutElastic, 0.2f, 1.125f},      // 0.25 · sin(5π/6) + 1
        {EaseType::EaseOutElastic, 0.5f, 1.015625f},   // 2⁻⁵ · sin(17π/6) + 1
        {EaseType::EaseOutElastic, 0.25f, 0.9116117f}, // 2^−2.5 · sin(7π/6) + 1
        {EaseType::EaseOutElastic, 1.0f, 1.0f},
        {EaseType::EaseOutExpo, 1.0f, 1.0f}, // lands on the end, not 2^-10 short
        {EaseType::EaseInExpo, 0.0f, 0.0f},
        {EaseType::Punch, 0.0f, 0.0f},
        {EaseType::Punch, 1.0f, 0.0f},
    };
    for (const auto& p : points)
        EXPECT_NEAR(Easing::Evaluate(p.type, p.t), p.expected, 2e-4f)
            << Quarnix::Core::EnumName(p.type) << " at " << p.t;
}

TEST_F(TweenTest, TokenAnswersOnceWhenTheTweenCompletes) {
    GameObject* box = GameObject::Create("Box");
    Watch(TweenExtention::MoveToWithAsyncToken(box, {6, 0, 0}, 0.5f, 0, EaseType::Linear));
    Step(); // the tween starts on the next frame
    Step(15);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(TweenExtention::IsPlayedTween(box));
    // The bounds lie loosely around the middle of the way from 0 to 6, so a frame more or less at
    // the start does not matter.
    EXPECT_GT(box->GetTransform().Position().x, 2.0f);
    EXPECT_LT(box->GetTransform().Position().x, 4.5f);
    Step(20);
    EXPECT_EQ(answers, std::vector<std::string>{"done:Box"});
    // The target is reached in full, not left a fraction of a frame short.
    EXPECT_FLOAT_EQ(box->GetTransform().Position().x, 6);
    EXPECT_FALSE(TweenExtention::IsPlayedTween(box));
    Step(120); // the manager's check finds nothing left to fault
    EXPECT_EQ(answers, std::vector<std::string>{"done:Box"});
}

TEST_F(TweenTest, TokenFaultsWhenItsTweenIsKilledOrItsObjectDestroyed) {
    GameObject* stopped = GameObject::Create("Stopped");
    GameObject* destroyed = GameObject::Create("Destroyed");
    Watch(TweenExtention::ScaleToWithAsyncToken(stopped, {2, 2, 2}, 3, 0));
    Watch(TweenExtention::MoveToWithAsyncToken(destroyed, {2, 2, 2}, 3, 0));
    Step(5);
    // Two ways for a tween to end without completing: stopped while its object lives on, and lost
    // together with its object.
    TweenExtention::Stop(stopped);
    Engine::Destroy(destroyed);
    Step(); // faults come from the once-a-second check, not at once
    EXPECT_TRUE(answers.empty());
    Step(70);
    EXPECT_EQ(answers, (std::vector<std::string>{"fault", "fault"}));
    // Faulted tokens also leave the manager's list, otherwise they would be faulted again at the
    // next check.
    EXPECT_EQ(TweenManager::Instance()->PendingCount(), 0u);
    Step(240); // never twice, never late completions
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(TweenTest, NewTweenOfTheSameKindReplacesTheRunningOne) {
    GameObject* box = GameObject::Create("Box");
    Watch(TweenExtention::MoveToWithAsyncToken(box, {10, 0, 0}, 1, 0));
    Step(3);
    // Started while the first move is still running on the same object, which ends that move
    // without completing it.
    Watch(TweenExtention::MoveToWithAsyncToken(box, {-4, 0, 0}, 0.2f, 0));
    Step(80);
    // The new tween completes after 0.2 s, before the periodic check notices the replaced one, so
    // "done" comes ahead of "fault". The replaced move must not pull the box back towards 10.
    EXPECT_EQ(answers, (std::vector<std::string>{"done:Box", "fault"}));
    EXPECT_FLOAT_EQ(box->GetTransform().Position().x, -4);
}

TEST_F(TweenTest, PunchReturnsToItsRestAndDelayHolds) {
    GameObject* banner = GameObject::Create("Banner");
    Watch(TweenExtention::PunchScaleWithAsync(banner, {1, 1, 0}, 0.5f, 0.25f));
    Step(10); // still inside the delay
    EXPECT_FLOAT_EQ(banner->GetTransform().LocalScale().x, 1);
    float peak = 1;
    // The punch swings out and back, so its height has to be sampled on each frame; afterwards
    // only the resting scale would be left to see.
    for (int i = 0; i < 40; ++i) {
        Step();
        peak = std::max(peak, banner->GetTransform().LocalScale().x);
    }
    EXPECT_GT(peak, 1.4f);
    EXPECT_EQ(answers, std::vector<std::string>{"done:Banner"});
    // The punch curve is 0 at its end, so the scale comes back to exactly 1 rather than close to
    // it.
    EXPECT_EQ(banner->GetTransform().LocalScale(), (Vector3{1, 1, 1}));
}

TEST_F(TweenTest, ValueToHandsEveryEasedValueAndEndsOnTarget) {
    GameObject* holder = GameObject::Create("Holder");
    std::vector<float> values;
    TweenExtention::ValueTo(holder, 10, 20, EaseType::Linear, 0.25f, 0,
                            [&](float v) { values.push_back(v); });
    Step(30);
    // An assertion, because front() and back() below are undefined on an empty vector.
    ASSERT_GE(values.size(), 14u);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // The first value handed out is already past the start; the start value itself is not
    // reported.
    EXPECT_GT(values.front(), 10);
    EXPECT_FLOAT_EQ(values.back(), 20);
}

TEST_F(TweenTest, ValuesRunSideBySideAndOnRealTimeThroughAPause) {
    GameObject* holder = GameObject::Create("Holder");
    float a = 0, b = 0, c = 0;
    // Three value tweens on one object run together, unlike two moves, where the later one
    // replaces the earlier.
    TweenExtention::ValueTo(holder, 0, 1, EaseType::Linear, 0.2f, 0, [&](float v) { a = v; });
    TweenExtention::ValueTo(holder, 0, 2, EaseType::Linear, 0.2f, 0, [&](float v) { b = v; });
    // The last argument puts this one on real time, so it finishes while the time scale is 0.
    TweenExtention::ValueTo(
        holder, 0, 3, EaseType::Linear, 0.2f, 0, [&](float v) { c = v; }, true);
    Engine::Time::SetTimeScale(0);
    Step(20);
    EXPECT_EQ(a, 0); // game time stands still
    EXPECT_FLOAT_EQ(c, 3);
    Engine::Time::SetTimeScale(1);
    // The paused tweens were held, not dropped: they go on from where they stood and reach their
    // ends.
    Step(20);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 2);
}

TEST_F(TweenTest, FadeSetsTheStartAtOnceAndReachesTheWholeSubtree) {
    GameObject* panel = GameObject::Create("Panel");
    auto* sprite = panel->AddComponent<Engine::SpriteRenderer>();
    GameObject* child = GameObject::Create("Child", panel);
    auto* image = child->AddComponent<Engine::Image>();
    GameObject* hidden = GameObject::Create("Hidden", panel);
    auto* hiddenImage = hidden->AddComponent<Engine::Image>();
    // Switched off before the fade starts, so the fade must pass over this branch and leave its
    // image at full alpha.
    hidden->SetActive(false);

    Watch(TweenExtention::FadeFromToWithAsyncToken(panel, 0, 1, 0.5f, 0));
    // No frame has been stepped yet. The start value is applied by the call itself, so the panel
    // does not flash at full alpha for one frame.
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 0);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0);
    Step(40);
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 1);
    EXPECT_FLOAT_EQ(image->GetColor().a, 1);
    EXPECT_FLOAT_EQ(hiddenImage->GetColor().a, 1); // inactive branches are left alone
    EXPECT_EQ(answers, std::vector<std::string>{"done:Panel"});

    // With a delay nothing changes until it is over.
    TweenExtention::FadeFromToWithAsyncToken(panel, 0.2f, 0.6f, 0.5f, 0.5f);
    // Still the 1 left by the first fade, not the new start value of 0.2.
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 1);
}

TEST_F(TweenTest, ManagerHandsOutIncreasingIdsFromZero) {
    GameObject* box = GameObject::Create("Box");
    auto* manager = TweenManager::Instance();
    // Expecting 0 means the count starts afresh with this test's world and does not carry on from
    // earlier tests.
    EXPECT_EQ(manager->RegisterTween(std::make_shared<Quarnix::Core::AsyncToken<GameObject>>(), box), 0);
    EXPECT_EQ(manager->RegisterTween(std::make_shared<Quarnix::Core::AsyncToken<GameObject>>(), box), 1);
    // Registered tokens without a tween of their id vanish at the next check.
    Step(70);
    EXPECT_EQ(manager->PendingCount(), 0u);
}

} // namespace
