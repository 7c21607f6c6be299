#include "support/RenderTest.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"

#include <cmath>
#include <cstring>
#include <string>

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

// A turned copy asked for again is drawn from a picture of the turn made the first time; it must
// give the pixels the renderer's own turned copy gives, edges and corners included, also clipped.
TEST_F(RenderTest, ATurnedCopyDrawnAgainHasThePixelsOfTheRenderersTurn) {
    RenderResources& resources = world->GetSystem<RenderSystem>()->Resources();
    resources.Textures.SetRenderer(display->Renderer(), display->Backend()->Generation());
    SDL_Renderer* r = display->Renderer();
    const CachedTexture* bar = resources.Shape(ShapeKind::RoundedRect, 160, 18, 6, 0);
    const CachedTexture* disc = resources.Shape(ShapeKind::Circle, 63, 63, 0, 3);
    // A many-coloured disc with soft edges, its pixels in another order than the frame's.
    SurfacePtr reordered(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ABGR8888));
    ASSERT_TRUE(reordered);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            double d = std::hypot(x - 31.5, y - 31.5);
            int alpha = d < 20 ? 255 : d < 32 ? static_cast<int>(255 * (32 - d) / 12) : 0;
            auto* row =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(reordered->pixels) + y * reordered->pitch);
            row[x] = SDL_MapRGBA(reordered->format, static_cast<Uint8>(x * 4), static_cast<Uint8>(y * 4),
                                 static_cast<Uint8>(x ^ y), static_cast<Uint8>(alpha));
        }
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

} // namespace
} // namespace ZoltTest
