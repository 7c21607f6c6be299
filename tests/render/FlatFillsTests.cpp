#include "support/RenderTest.h"

#include "engine/render/DrawList.h"
#include "engine/render/FlatFills.h"
#include "engine/render/RenderSystem.h"

#include <cstring>
#include <functional>
#include <vector>

using namespace Engine;

namespace ZoltTest {
namespace {

Color Bytes(int r, int g, int b, int a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

int TranslucentFills(const std::vector<DrawCommand>& commands) {
    int n = 0;
    for (const DrawCommand& c : commands)
        n += c.What == DrawCommand::Kind::Fill && !c.Exact && c.Tint.a != 255;
    return n;
}

class FlatFillsTest : public RenderTest {
protected:
    /// The frame that `commands` leave, every channel of every pixel.
    std::vector<Uint8> Draw(const std::vector<DrawCommand>& commands) {
        RenderResources& resources = world->GetSystem<RenderSystem>()->Resources();
        resources.Textures.SetRenderer(display->Renderer(), display->Backend()->Generation());
        SDL_Renderer* r = display->Renderer();
        // Whatever was there before must not show through.
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 200, 10, 150, 255);
        SDL_RenderClear(r);
        for (const DrawCommand& c : commands)
            DrawList::Execute(r, resources, c);
        SDL_RenderSetClipRect(r, nullptr);
        SurfacePtr frame = display->LastFrame();
        std::vector<Uint8> bytes;
        if (!frame) return bytes;
        for (int y = 0; y < frame->h; ++y) {
            const Uint8* row = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
            bytes.insert(bytes.end(), row, row + static_cast<size_t>(frame->w) * 4);
        }
        return bytes;
    }
};

// Turning translucent fills over plain colour into opaque fills must leave every pixel (its alpha
// too) exactly as blending them leaves it, for both ways the renderer blends a fill (a solid
// picture for most, a blended rectangle for very large ones), at odd sizes and clips, and where
// a fill lies partly over a picture (which it must then leave as it is).
TEST_F(FlatFillsTest, FlattenedFramesHaveThePixelsOfTheBlendedOnes) {
    RenderResources& resources = world->GetSystem<RenderSystem>()->Resources();
    resources.Textures.SetRenderer(display->Renderer(), display->Backend()->Generation());
    const CachedTexture* disc = resources.Shape(ShapeKind::Circle, 120, 120, 0, 0);
    ASSERT_TRUE(disc);
    const struct {
        const char* What;
        std::function<void(DrawList&)> Record;
        bool AllFlattened; // no translucent fill is left to blend
    } cases[] = {
        {"a backdrop of stripes and bars",
         [](DrawList& l) {
             l.Clear(Bytes(10, 46, 34, 255));
             l.Fill({0, 0, 1280, 720}, Bytes(10, 46, 34, 255));
             for (int i = 0; i < 8; ++i)
                 l.Fill({i * 160.0f, 0, 160, 720}, i % 2 ? Bytes(255, 255, 255, 6) : Bytes(0, 0, 0, 13));
             l.Fill({0, 664, 1280, 56}, Bytes(0, 0, 0, 64));
             l.Fill({638, 0, 4, 720}, Bytes(255, 255, 255, 23));
             l.Fill({489, 209, 302, 302}, Bytes(255, 255, 255, 23));
         },
         true},
        {"a fill too large for a solid picture",
         [](DrawList& l) {
             l.Clear(Bytes(0, 0, 0, 255));
             l.Fill({0, 0, 1280, 720}, Bytes(240, 120, 30, 100));
             l.Fill({-20, -20, 1400, 800}, Bytes(20, 200, 250, 37));
         },
         true},
        {"layer on layer, the faintest and the strongest alphas",
         [](DrawList& l) {
             l.Clear(Bytes(255, 255, 255, 255));
             for (int a : {1, 254, 128, 2, 253, 77})
                 l.Fill({100, 100, 301, 203}, Bytes(a, 255 - a, a / 2, a));
         },
         true},
        {"slivers and single pixels",
         [](DrawList& l) {
             l.Clear(Bytes(30, 60, 90, 255));
             l.Fill({0, 0, 1, 720}, Bytes(255, 0, 0, 90));
             l.Fill({5, 7, 3, 5}, Bytes(0, 255, 0, 90));
             l.Fill({1263, 300, 17, 1}, Bytes(0, 0, 255, 90));
             l.Fill({640, 360, 1, 1}, Bytes(255, 255, 0, 200));
         },
         true},
        {"clipped fills",
         [](DrawList& l) {
             l.Clear(Bytes(12, 34, 56, 255));
             SDL_Rect clip{300, 200, 333, 111};
             l.Clip(&clip);
             l.Fill({250, 150, 500, 300}, Bytes(250, 250, 250, 60));
             l.Clip(nullptr);
             l.Fill({250, 150, 500, 300}, Bytes(0, 0, 0, 30));
         },
         true},
        {"a fill partly over a picture",
         [disc](DrawList& l) {
             l.Clear(Bytes(20, 90, 50, 255));
             l.Copy(*disc, {200, 200, 120, 120}, Bytes(255, 255, 255, 255));
             l.Fill({150, 150, 400, 100}, Bytes(0, 0, 0, 70));
             l.Fill({600, 150, 100, 100}, Bytes(0, 0, 0, 70));
         },
         false},
        {"a picture hidden under an opaque fill",
         [disc](DrawList& l) {
             l.Clear(Bytes(20, 90, 50, 255));
             l.Copy(*disc, {200, 200, 120, 120}, Bytes(255, 255, 255, 180));
             l.Fill({190, 190, 140, 140}, Bytes(90, 20, 50, 255));
             l.Fill({150, 150, 400, 100}, Bytes(255, 255, 255, 70));
         },
         true},
    };
    for (const auto& c : cases) {
        DrawList list;
        c.Record(list);
        std::vector<DrawCommand> flattened = list.Commands();
        FlatFills().Apply(flattened, 1280, 720);
        std::vector<Uint8> expected = Draw(list.Commands()), drawn = Draw(flattened);
        ASSERT_EQ(expected.size(), drawn.size()) << c.What;
        size_t differing = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            differing += expected[i] != drawn[i];
        EXPECT_EQ(differing, 0u) << c.What;
        if (c.AllFlattened)
            EXPECT_EQ(TranslucentFills(flattened), 0) << c.What;
        else
            EXPECT_GT(TranslucentFills(flattened), 0) << c.What;
    }
}

// A clear under a full-frame fill takes that fill's colour (the frame cache starts from the
// clear), and a command covered by a later opaque fill is not drawn at all.
TEST_F(FlatFillsTest, WhatALaterOpaqueFillCoversIsNotDrawn) {
    RenderResources& resources = world->GetSystem<RenderSystem>()->Resources();
    resources.Textures.SetRenderer(display->Renderer(), display->Backend()->Generation());
    const CachedTexture* disc = resources.Shape(ShapeKind::Circle, 120, 120, 0, 0);
    ASSERT_TRUE(disc);
    DrawList list;
    list.Clear(Bytes(0, 0, 0, 255));
    list.Fill({0, 0, 1280, 720}, Bytes(10, 46, 34, 255));
    list.Copy(*disc, {200, 200, 120, 120}, Bytes(255, 255, 255, 255));
    list.Fill({190, 190, 140, 140}, Bytes(90, 20, 50, 255));
    std::vector<DrawCommand> flattened = list.Commands();
    FlatFills().Apply(flattened, 1280, 720);
    ASSERT_EQ(flattened.size(), 2u);
    EXPECT_EQ(flattened[0].What, DrawCommand::Kind::Clear);
    EXPECT_EQ(flattened[0].Tint.g, 46);
    EXPECT_EQ(flattened[1].Target.w, 140);
}

} // namespace
} // namespace ZoltTest
