#include "support/RenderTest.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpanCopy.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Engine;

namespace ZoltTest {
namespace {

/// The frame's rows that differ between two pictures of the same size.
long DifferingRows(SDL_Surface& a, SDL_Surface& b) {
    long rows = 0;
    for (int y = 0; y < a.h; ++y)
        rows += std::memcmp(static_cast<Uint8*>(a.pixels) + y * a.pitch,
                            static_cast<Uint8*>(b.pixels) + y * b.pitch, static_cast<size_t>(a.w) * 4) != 0;
    return rows;
}

/// A many-coloured disc with soft edges, `size` pixels across, in the pixel order `format`.
SurfacePtr SoftDisc(int size, Uint32 format) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, format));
    if (!s) return s;
    const double radius = size / 2.0, centre = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double d = std::hypot(x - centre, y - centre);
            int alpha = d < radius - 12 ? 255 : d < radius ? static_cast<int>(255 * (radius - d) / 12) : 0;
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            row[x] = SDL_MapRGBA(s->format, static_cast<Uint8>(x * 4), static_cast<Uint8>(y * 4),
                                 static_cast<Uint8>(x ^ y), static_cast<Uint8>(alpha));
        }
    return s;
}

// A turned copy asked for again is drawn from a picture of the turn made the first time; it must
// give the pixels the renderer's own turned copy gives, edges and corners included, also clipped.
TEST_F(RenderTest, ATurnedCopyDrawnAgainHasThePixelsOfTheRenderersTurn) {
    RenderResources& resources = world->GetSystem<RenderSystem>()->Resources();
    resources.Textures.SetRenderer(display->Renderer(), display->Backend()->Generation());
    SDL_Renderer* r = display->Renderer();
    const CachedTexture* bar = resources.Shape(ShapeKind::RoundedRect, 160, 18, 6, 0);
    const CachedTexture* disc = resources.Shape(ShapeKind::Circle, 63, 63, 0, 3);
    // Its pixels in another order than the frame's.
    SurfacePtr reordered = SoftDisc(64, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_TRUE(reordered);
    const CachedTexture* otherOrder = resources.Textures.Put("test:abgr-disc", std::move(reordered));
    ASSERT_TRUE(bar && disc && otherOrder);
    const SDL_Rect corner{420, 250, 40, 30};
    const struct {
        const char* What;
        const CachedTexture* Picture;
        SDL_FRect At;
        double Angle;
        const SDL_Rect* Within;
    } cases[] = {
        {"a board at 45 degrees", bar, {400, 200, 160, 18}, 45, nullptr},
        {"a board at -30 degrees, clipped", bar, {400, 200, 160, 18}, -30, &corner},
        {"a board nearly upright", bar, {401, 203, 160, 18}, 91.7, nullptr},
        {"an odd-sized disc turned", disc, {300, 301, 63, 63}, 127.3, nullptr},
        {"a board drawn narrower than its picture", bar, {400, 200, 150, 18}, 17, nullptr},
        {"a disc whose pixels are in another order", otherOrder, {300, 301, 64, 64}, 127.3, nullptr},
    };
    for (const auto& c : cases) {
        DrawList list;
        list.Copy(*c.Picture, c.At, Color::White(), c.Angle);
        ASSERT_EQ(list.Size(), 1u) << c.What;
        const DrawCommand& copy = list.Commands().front();
        auto background = [&] {
            SDL_RenderSetClipRect(r, nullptr);
            SDL_SetRenderDrawColor(r, 29, 122, 75, 255);
            SDL_RenderClear(r);
        };
        // The renderer's own turn.
        background();
        SDL_RenderSetClipRect(r, c.Within);
        SDL_SetTextureBlendMode(c.Picture->Texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyEx(r, c.Picture->Texture, nullptr, &copy.Target, copy.Angle, nullptr, SDL_FLIP_NONE);
        SDL_RenderSetClipRect(r, nullptr);
        SurfacePtr expected = display->LastFrame();
        for (int time = 1; time <= 3; ++time) {
            background();
            DrawList::Execute(r, resources, copy, c.Within);
            SDL_RenderSetClipRect(r, nullptr);
            SurfacePtr drawn = display->LastFrame();
            ASSERT_TRUE(expected && drawn);
            EXPECT_EQ(DifferingRows(*expected, *drawn), 0) << c.What << ", drawn " << time << " times";
        }
        // The turn of a picture in another pixel order is not kept: it would not come out the same.
        EXPECT_EQ(resources.Turned(r, c.Picture->Texture, copy) != nullptr, c.Picture != otherOrder)
            << c.What;
    }
}

// A turned copy on the software renderer is turned by the engine itself, much faster than the
// renderer does it; it must give the renderer's pixels at every angle, for both pixel orders, odd
// and even sizes, where the frame's edge or a clip cuts it, and near the quarter turns that the
// renderer handles apart (those stay the renderer's).
TEST_F(RenderTest, AnEngineTurnedCopyHasThePixelsOfTheRenderersTurnAtEveryAngle) {
    RenderResources& resources = world->GetSystem<RenderSystem>()->Resources();
    resources.Textures.SetRenderer(display->Renderer(), display->Backend()->Generation());
    SDL_Renderer* r = display->Renderer();
    const CachedTexture* abgr =
        resources.Textures.Put("test:abgr-disc", SoftDisc(64, SDL_PIXELFORMAT_ABGR8888));
    const CachedTexture* argb =
        resources.Textures.Put("test:argb-disc", SoftDisc(61, SDL_PIXELFORMAT_ARGB8888));
    const CachedTexture* board = resources.Shape(ShapeKind::RoundedRect, 160, 18, 6, 0);
    ASSERT_TRUE(abgr && argb && board);
    const SDL_Rect clip{300, 290, 45, 38};
    const struct {
        const char* What;
        const CachedTexture* Picture;
        SDL_FRect At;
        const SDL_Rect* Within;
    } pictures[] = {
        {"a disc in the texture's own order", abgr, {300, 301, 64, 64}, nullptr},
        {"an odd-sized disc in the frame's order", argb, {301, 300, 61, 61}, nullptr},
        {"a board",
         board,
         {400, 200, static_cast<float>(board->Width), static_cast<float>(board->Height)},
         nullptr},
        {"a disc cut by the frame's corner", abgr, {-25, -30, 64, 64}, nullptr},
        {"a disc under a clip", abgr, {300, 301, 64, 64}, &clip},
    };
    std::vector<double> angles{0.3, -0.3, 1.0, 44.99, 45, 89.99, 90.01, 179.99, -179.99, -90.5, 135, 270.2};
    for (double a = -179.3; a < 180; a += 6.77)
        angles.push_back(a);
    auto background = [&] {
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 29, 122, 75, 255);
        SDL_RenderClear(r);
    };
    for (const auto& p : pictures)
        for (double angle : angles) {
            DrawList list;
            list.Copy(*p.Picture, p.At, Color::White(), angle);
            ASSERT_EQ(list.Size(), 1u);
            const DrawCommand& copy = list.Commands().front();
            if (copy.Angle == 0) continue; // too small a turn to move a pixel: a straight copy
            background();
            SDL_RenderSetClipRect(r, p.Within);
            SDL_SetTextureBlendMode(p.Picture->Texture, SDL_BLENDMODE_BLEND);
            SDL_RenderCopyEx(r, p.Picture->Texture, nullptr, &copy.Target, copy.Angle, nullptr,
                             SDL_FLIP_NONE);
            SurfacePtr expected = display->LastFrame();
            background();
            SDL_RenderSetClipRect(r, p.Within);
            EXPECT_TRUE(resources.DrawTurned(r, copy)) << p.What << " at " << angle;
            SurfacePtr drawn = display->LastFrame();
            ASSERT_TRUE(expected && drawn);
            EXPECT_EQ(DifferingRows(*expected, *drawn), 0) << p.What << " at " << angle;
        }
    // Quarter turns, a tinted copy (its pixels are not the texture's) and a scaled one stay the
    // renderer's.
    const auto declined = [&](const CachedTexture& picture, SDL_FRect at, Color color, double angle) {
        DrawList list;
        list.Copy(picture, at, color, angle);
        return list.Size() == 1 && !resources.DrawTurned(r, list.Commands().front());
    };
    EXPECT_TRUE(declined(*abgr, {300, 301, 64, 64}, Color::White(), 90));
    EXPECT_TRUE(declined(*abgr, {300, 301, 64, 64}, Color::White(), -180));
    EXPECT_TRUE(declined(*board, {400, 200, 150, 18}, Color::White(), 17));
}

} // namespace
} // namespace ZoltTest

namespace ZoltTest {
namespace {

// A blended copy made straight into the software renderer's frame, run by run, must give the
// renderer's own pixels: soft edges over a busy background, tints, a part of a picture, a clip,
// the frame's edges, pictures mostly clear (text) and mostly opaque (a board).
TEST_F(RenderTest, ACopyDrawnRunByRunHasThePixelsOfTheRenderersBlend) {
    RenderResources& resources = world->GetSystem<RenderSystem>()->Resources();
    resources.Textures.SetRenderer(display->Renderer(), display->Backend()->Generation());
    SDL_Renderer* r = display->Renderer();
    const CachedTexture* disc =
        resources.Textures.Put("test:argb-soft", SoftDisc(90, SDL_PIXELFORMAT_ARGB8888));
    const CachedTexture* other =
        resources.Textures.Put("test:abgr-soft", SoftDisc(90, SDL_PIXELFORMAT_ABGR8888));
    const CachedTexture* board = resources.Shape(ShapeKind::RoundedRect, 301, 47, 12, 0);
    const CachedTexture* ring = resources.Shape(ShapeKind::Circle, 150, 150, 0, 4);
    ASSERT_TRUE(disc && other && board && ring);
    const SDL_Rect clip{330, 310, 47, 33}, part{10, 20, 61, 37};
    const struct {
        const char* What;
        const CachedTexture* Picture;
        SDL_FRect At;
        Color Tint;
        const SDL_Rect* Source;
        const SDL_Rect* Within;
    } cases[] = {
        {"a soft disc", disc, {300, 301, 90, 90}, Color::White(), nullptr, nullptr},
        {"a tinted, translucent disc", disc, {301, 300, 90, 90}, {0.2f, 0.9f, 0.5f, 0.4f}, nullptr, nullptr},
        {"a board", board, {200, 200, 325, 71}, Color::White(), nullptr, nullptr},
        {"a faint board", board, {200, 200, 325, 71}, {1, 1, 1, 0.1f}, nullptr, nullptr},
        {"a ring", ring, {600, 300, 174, 174}, {1, 1, 1, 0.09f}, nullptr, nullptr},
        {"part of a disc", disc, {500, 100, 61, 37}, Color::White(), &part, nullptr},
        {"a disc under a clip", disc, {300, 301, 90, 90}, Color::White(), nullptr, &clip},
        {"a disc cut by the frame's corner", disc, {-31, -44, 90, 90}, Color::White(), nullptr, nullptr},
        {"a disc cut by the frame's far edges",
         disc,
         {1230, 671, 90, 90},
         {1, 0.5f, 0.5f, 0.7f},
         nullptr,
         nullptr},
        {"a disc in another pixel order", other, {300, 301, 90, 90}, Color::White(), nullptr, nullptr},
        {"a tinted disc in another pixel order",
         other,
         {1203, 650, 90, 90},
         {0.9f, 0.3f, 0.6f, 0.5f},
         nullptr,
         nullptr},
        {"part of a disc in another pixel order", other, {500, 100, 61, 37}, {1, 1, 1, 0.8f}, &part, &clip},
    };
    auto background = [&] {
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 29, 122, 75, 255);
        SDL_RenderClear(r);
        // Something under the copy that is not one colour, and a translucent frame.
        for (int i = 0; i < 12; ++i) {
            SDL_Rect stripe{i * 107, 0, 53, 720};
            SDL_SetRenderDrawColor(r, static_cast<Uint8>(i * 20), 40, static_cast<Uint8>(255 - i * 20),
                                   static_cast<Uint8>(100 + i * 10));
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(r, &stripe);
        }
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    };
    SDL_Surface* frame = display->Backend()->SoftwareSurface();
    ASSERT_TRUE(frame);
    const bool fast = SpanCopy().Usable(frame->format->format);
    for (const auto& c : cases) {
        DrawList list;
        list.Copy(*c.Picture, c.At, c.Tint, 0, c.Source);
        ASSERT_EQ(list.Size(), 1u) << c.What;
        const DrawCommand& copy = list.Commands().front();
        resources.SetFrameSurface(nullptr);
        background();
        DrawList::Execute(r, resources, copy, c.Within);
        SurfacePtr expected = display->LastFrame();
        resources.SetFrameSurface(frame);
        background();
        DrawList::Execute(r, resources, copy, c.Within);
        SurfacePtr drawn = display->LastFrame();
        resources.SetFrameSurface(nullptr);
        ASSERT_TRUE(expected && drawn);
        EXPECT_EQ(DifferingRows(*expected, *drawn), 0) << c.What;
    }
    // Where the blend matches the renderer's here, the copies are made run by run.
    resources.SetFrameSurface(frame);
    if (fast) {
        EXPECT_TRUE(resources.DrawRuns(r, disc->Texture, disc->Serial, *disc->Pixels, nullptr,
                                       {10, 10, 90, 90}, nullptr));
    }
    if (SpanCopy().Usable(frame->format->format, SDL_PIXELFORMAT_ABGR8888)) {
        EXPECT_TRUE(resources.DrawRuns(r, other->Texture, other->Serial, *other->Pixels, nullptr,
                                       {10, 10, 90, 90}, nullptr));
    }
    resources.SetFrameSurface(nullptr);
}

} // namespace
} // namespace ZoltTest
