#include "support/RenderTest.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "look/Theme.h"

#include <cstring>
#include <functional>

using namespace Engine;

namespace ZoltTest {
namespace {

/// A pitch-like scene: a camera, a big picture under everything, boards drawn over the pieces'
/// layer below them, pieces, and a translucent panel on a canvas over the top.
class FrameCacheTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        GameObject* cam = GameObject::Create("Camera");
        cam->GetTransform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->OrthographicSize = 5;
        Sprite("Ground", SpriteShape::RoundedRect, {0, 0}, {16, 9}, 0, Color::FromRgb(0x1d7a4b));
        board = Sprite("Board", SpriteShape::RoundedRect, {0, 3}, {12, 0.4f}, 3, Color::FromRgb(0xeef4f0));
        Sprite("Post", SpriteShape::Circle, {4, 0}, {0.5f, 0.5f}, 3, Color::White());
        resting = Sprite("Resting", SpriteShape::Circle, {-3, -1}, {1, 1}, 4, Color::FromRgb(0xe03030));
        // Layer 2 puts the mover over the ground but under the board, the post and the resting
        // piece. Its alpha of 0.3 lets the ground show through, so a wrongly restored background
        // would show in the comparison.
        mover = Sprite("Mover", SpriteShape::RoundedRect, {-6, 0}, {1, 0.6f}, 2, Color{0, 0, 0, 0.3f});
        GameObject* canvas = MakeCanvas("Panel");
        // Centred at y 680 and 80 high, the strip covers 640 to 720 of the layout across its full
        // width of 1280. Being translucent, it has to be blended again over whatever moves beneath
        // it.
        MakeImage(canvas, "Strip", {640, 680}, {1280, 80}, Color{0.05f, 0.1f, 0.1f, 0.8f});
        render = world->GetSystem<RenderSystem>();
    }

    SpriteRenderer* Sprite(const std::string& name, SpriteShape shape, Vector2 at, Vector2 size, int layer,
                           Color color) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition({at.x, at.y, 0});
        auto* s = o->AddComponent<SpriteRenderer>();
        s->Shape = shape;
        s->Size = size;
        s->SortingLayer = layer;
        s->CornerRadius = 0.1f;
        s->SetColor(color);
        return s;
    }

    /// The frame as drawn through the cache equals every command drawn in order.
    void ExpectSameAsUncached(const std::string& what) {
        // The cached frame has to be fetched before DrawUncached, since LastFrame gives the plain
        // one afterwards.
        SurfacePtr cached = display->LastFrame();
        render->DrawUncached();
        SurfacePtr plain = display->LastFrame();
        // A failed assertion leaves only this helper, which is why the callers test HasFailure in
        // their loops.
        ASSERT_TRUE(cached && plain);
        long differing = 0;
        // Counts rows, not pixels. Each row is compared over w * 4 bytes rather than its pitch, so
        // padding at the end of a row cannot count as a difference. Both frames must have the same
        // size and four bytes per pixel.
        for (int y = 0; y < cached->h; ++y)
            differing +=
                std::memcmp(static_cast<Uint8*>(cached->pixels) + y * cached->pitch,
                            static_cast<Uint8*>(plain->pixels) + y * plain->pitch, cached->w * 4) != 0;
        EXPECT_EQ(differing, 0) << what << ": rows that differ from the frame drawn without the cache";
    }

    SpriteRenderer* mover = nullptr;
    SpriteRenderer* resting = nullptr;
    SpriteRenderer* board = nullptr;
    RenderSystem* render = nullptr;
};

TEST_F(FrameCacheTest, FramesThroughTheCacheAreTheFramesDrawnInOrder) {
    struct Case {
        const char* What;
        // Receives the frame number and sets the state outright from it, so a case does not depend
        // on where the previous one left what it sets.
        std::function<void(SpriteRenderer&, int)> Move;
    };
    const Case cases[] = {
        {"sliding across the pitch",
         [](SpriteRenderer& s, int f) {
             s.GetTransform().SetPosition({-6 + 0.3f * f, 0, 0});
         }},
        {"under the board drawn after it",
         [](SpriteRenderer& s, int f) {
             // Follows the board's own row at y = 3. By frame 29 the mover is at x = 6.6, just
             // past the board's end at 6, so entering, lying under and leaving are all drawn.
             s.GetTransform().SetPosition({-5 + 0.4f * f, 3, 0});
         }},
        {"under the resting piece and the post",
         [](SpriteRenderer& s, int f) {
             // Starts exactly under the resting piece at (-3, -1) and reaches the post's centre
             // (4, 0) at frame 20: -3 + 7 and -1 + 1.
             s.GetTransform().SetPosition({-3 + 0.35f * f, -1 + 0.05f * f, 0});
         }},
        {"into the panel on the canvas",
         [](SpriteRenderer& s, int f) {
             s.GetTransform().SetPosition({0, 2 + 0.2f * f, 0});
         }},
        {"turning",
         [](SpriteRenderer& s, int f) {
             // The position is set again because the case before left the mover up at the panel.
             s.GetTransform().SetPosition({1, 1, 0});
             s.GetTransform().SetRotation(Quaternion::Euler(0, 0, 7.0f * f));
         }},
        {"fading and changing colour",
         [](SpriteRenderer& s, int f) {
             // Alpha is 0 at frames 0 and 20 and climbs to 0.95 between them, so the piece also
             // vanishes and comes back without moving.
             s.SetColor(Color{0.1f * (f % 10), 0.2f, 0.9f, 0.05f * (f % 20)});
         }},
        {"switched off and on", [](SpriteRenderer& s, int f) { s.SetEnabled(f % 3 != 0); }},
    };
    // The cases share one mover, and what a case does not set carries over: the turn of 203
    // degrees from the turning case stays for the two after it. The last case ends enabled, as 29
    // % 3 is 2.
    for (const Case& c : cases) {
        for (int f = 0; f < 30; ++f) {
            c.Move(*mover, f);
            Step();
            ExpectSameAsUncached(std::string(c.What) + ", frame " + std::to_string(f));
            // Stops at the first bad frame instead of repeating the failure for the rest.
            if (HasFailure()) return;
        }
        // Held still: the next frames come from the cache, then are not drawn again at all.
        Step(3);
        ExpectSameAsUncached(std::string(c.What) + ", held still");
        EXPECT_EQ(render->LastOutcome(), FrameCache::Outcome::Unchanged) << c.What;
    }
}

// What held still long enough is kept in a lower picture of its own; a piece of it that moves, or a
// piece that moves under one of its boards, still gives the frame drawn in order.
TEST_F(FrameCacheTest, ALongStillPieceThatMovesAgainIsDrawnWhereItIs) {
    // Parked away from the board, the post and the resting piece, so its changes do not touch them
    // while they settle.
    mover->GetTransform().SetPosition({-6, -3, 0});
    for (int f = 0; f < FrameCache::DefaultSettleFrames + 5; ++f) {
        // Something small keeps changing, so that frames are drawn.
        mover->SetColor(Color{0, 0, 0, 0.2f + 0.01f * static_cast<float>(f % 10)});
        Step();
    }
    const struct {
        const char* What;
        std::function<void(int)> Move;
    } cases[] = {
        {"the resting piece leaves",
         [&](int f) {
             resting->GetTransform().SetPosition({-3 + 0.3f * f, -1, 0});
         }},
        {"the piece goes under the board",
         [&](int f) {
             // The mover rises from y 2.6 to 3.08 while crossing. It is 0.6 high, so its top edge
             // at 2.9 already overlaps the board's lower edge at 2.8 in the first frame.
             mover->GetTransform().SetPosition({-5 + 0.4f * f, 2.6f + 0.02f * f, 0});
         }},
        {"the board itself moves",
         [&](int f) {
             // Goes down from y 3 to 1.56, so the picture has to be restored where the board was
             // kept as settled.
             board->GetTransform().SetPosition({0, 3 - 0.06f * f, 0});
         }},
    };
    for (const auto& c : cases) {
        for (int f = 0; f < 25; ++f) {
            c.Move(f);
            Step();
            ExpectSameAsUncached(std::string(c.What) + ", frame " + std::to_string(f));
            if (HasFailure()) return;
            // Checked on the last frame of the first case, when the resting piece has moved each
            // frame and cannot count. It is a lower bound because the mover has also been still
            // during this case.
            if (f == 24 && &c == &cases[0]) {
                ASSERT_GE(render->Cache().SettledCount(), 4u)
                    << "the clear, the ground, the board and the post";
            }
        }
    }
    // Lets the scene settle a second time with everything in its new place, to compare a rebuilt
    // lower picture too.
    for (int f = 0; f < FrameCache::DefaultSettleFrames + 5; ++f) {
        mover->SetColor(Color{0, 0, 0, 0.2f + 0.01f * static_cast<float>(f % 10)});
        Step();
    }
    ExpectSameAsUncached("settled again");
}

// Where the target keeps its picture, a frame is the last one mended where it changed; two pieces
// that only swap their drawing order change no command, yet where they overlap the frame does.
TEST_F(FrameCacheTest, PiecesThatOnlySwapTheirOrderAreDrawnInTheirNewOrder) {
    mover->GetTransform().SetPosition({-3.2f, -1, 0}); // over the resting piece, drawn before it
    mover->SetColor(Color{0.1f, 0.1f, 0.9f, 0.6f});
    Step(3);
    const int layers[] = {5, 2, 5, 3};
    for (int layer : layers) {
        mover->SortingLayer = layer;
        Step();
        EXPECT_EQ(render->LastOutcome(), FrameCache::Outcome::Patched) << "layer " << layer;
        ExpectSameAsUncached("the mover on layer " + std::to_string(layer));
    }
}

TEST_F(FrameCacheTest, OnlyAFrameThatChangedIsDrawnAgain) {
    // The first step draws the new scene; the later ones find nothing to do.
    Step(3);
    EXPECT_EQ(render->LastOutcome(), FrameCache::Outcome::Unchanged);
    // One change costs one drawn frame: the step after it differs from Unchanged and the next is
    // Unchanged again.
    mover->GetTransform().SetPosition({2, 0, 0});
    Step();
    EXPECT_NE(render->LastOutcome(), FrameCache::Outcome::Unchanged);
    Step();
    EXPECT_EQ(render->LastOutcome(), FrameCache::Outcome::Unchanged);
    render->Invalidate(); // asked for in full: drawn though nothing changed
    Step();
    EXPECT_NE(render->LastOutcome(), FrameCache::Outcome::Unchanged);
    ExpectSameAsUncached("drawn in full");
    // The scene itself is untouched here, so only the injected event can cause the redraw.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    display->Inject(exposed); // a window that lost its picture is drawn again
    Step();
    EXPECT_NE(render->LastOutcome(), FrameCache::Outcome::Unchanged);
}

} // namespace
} // namespace ZoltTest
