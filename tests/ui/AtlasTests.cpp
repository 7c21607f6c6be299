/*
 * Packs small coloured pictures into an atlas picture and its JSON index, reads both back and
 * compares pixels with the colours that went in. WriteIcons makes the files in a temporary folder;
 * MakeImageOfAtlas loads them into an atlas component and ties an image to it, so a test need only
 * set a sprite name, step a frame and probe the screen. Other tests cover name lookup in a
 * hand-made list, a sprite in the world, and the refusal of bad indexes and of pictures that
 * cannot be packed.
 */
#include "support/RenderTest.h"
#include "support/TempFolder.h"

#include "tools/atlas/AtlasPacker.h"
#include "ui/Atlas.h"
#include "ui/ExtendedImage.h"

#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteAtlasIndex.h"
#include "engine/render/SpriteRenderer.h"

#include <SDL2/SDL_image.h>

using namespace Quarnix::UI::Atlas;
using Zolt::Tools::Atlas::AtlasPicture;
using Zolt::Tools::Atlas::PackAtlas;
using Zolt::Tools::Atlas::PackedAtlas;
using Zolt::Tools::Atlas::WriteAtlas;

namespace {

// Written as 0xAARRGGBB to match SDL_PIXELFORMAT_ARGB8888, the top byte ff being opaque; PixelOf
// and Near rely on the same order.
constexpr Uint32 Red = 0xffff0000, Blue = 0xff0000ff, Yellow = 0xffffff00, Green = 0xff00ff00;

/// A picture whose left half is one colour and right half another (left == right: plain).
AtlasPicture Picture(const std::string& name, int w, int h, Uint32 left, Uint32 right) {
    Engine::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    // The pitch is in bytes, so dividing by 4 gives the row length in 32-bit pixels, which may
    // exceed w. For the 30 wide flag, x 0 to 14 are left and 15 to 29 right.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = x < w / 2 ? left : right;
    return {name, std::move(s)};
}

// Works only on a surface with 4 bytes a pixel and checks no bounds, so x and y must lie inside
// the surface.
Uint32 PixelOf(SDL_Surface& s, int x, int y) {
    return static_cast<const Uint32*>(s.pixels)[y * s.pitch / 4 + x];
}

// Leaves alpha out and allows under 0.02 a channel, which is up to 5 steps of 255 (5 / 255 =
// 0.0196).
bool Near(Engine::Color c, Uint32 argb) {
    auto channel = [](Uint32 v, int shift) { return static_cast<float>((v >> shift) & 0xff) / 255; };
    return std::abs(c.r - channel(argb, 16)) < 0.02f && std::abs(c.g - channel(argb, 8)) < 0.02f &&
           std::abs(c.b - channel(argb, 0)) < 0.02f;
}

class AtlasTest : public ZoltTest::RenderTest {
protected:
    /// Packs "red" (20 × 20), "flag" (30 × 20, blue then yellow) and "dot" (8 × 8 green) into
    /// icons.png and icons.json in the temporary folder.
    std::filesystem::path WriteIcons() {
        // Tests index the loaded sprites by this order: red is 0, flag is 1 and dot is 2.
        std::vector<AtlasPicture> pictures;
        pictures.push_back(Picture("red", 20, 20, Red, Red));
        pictures.push_back(Picture("flag", 30, 20, Blue, Yellow));
        pictures.push_back(Picture("dot", 8, 8, Green, Green));
        PackedAtlas packed = PackAtlas(std::move(pictures), 2, 64);
        return WriteAtlas(packed, folder / "icons.png");
    }
    /// An atlas object named "Icons" and an extended image of 300 × 200 in the middle of the screen
    /// over a black backdrop.
    ExtendedImage* MakeImageOfAtlas() {
        auto* atlas = Engine::GameObject::Create("Icons")->AddComponent<Atlas>();
        atlas->Load(WriteIcons());
        Engine::GameObject* canvas = MakeCanvas("Canvas");
        MakeImage(canvas, "Backdrop", {640, 360}, {1280, 720}, Engine::Color::Black());
        Engine::GameObject* o = MakeImage(canvas, "Picture", {640, 360}, {300, 200});
        auto* image = o->AddComponent<ExtendedImage>();
        image->Atlas(atlas);
        return image;
    }
    ZoltTest::TempFolder folder;
};

TEST_F(AtlasTest, ThePackedPictureHoldsEveryPictureAtItsRectangle) {
    std::filesystem::path index = WriteIcons();
    std::vector<Engine::Sprite> sprites = Engine::LoadSpriteAtlas(index);
    ASSERT_EQ(sprites.size(), 3u);
    Engine::SurfacePtr loaded(IMG_Load((folder / "icons.png").c_str()));
    ASSERT_TRUE(loaded) << IMG_GetError();
    // The loader picks the surface format from the PNG, so the copy is brought to the 32-bit
    // layout that PixelOf reads.
    Engine::SurfacePtr png(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    struct Expect {
        const char* name;
        int w, h;
        Uint32 left, right;
    };
    const Expect expected[] = {
        {"red", 20, 20, Red, Red}, {"flag", 30, 20, Blue, Yellow}, {"dot", 8, 8, Green, Green}};
    for (size_t i = 0; i < 3; ++i) {
        const Engine::Sprite& s = sprites[i];
        const Expect& e = expected[i];
        EXPECT_EQ(s.Name, e.name) << "in the order given";
        EXPECT_EQ(s.TexturePath, (folder / "icons.png").string());
        // A wrong size ends the test here, before the loop below would read pixels outside the
        // rectangle.
        ASSERT_EQ(s.Rect.Width, e.w) << e.name;
        ASSERT_EQ(s.Rect.Height, e.h) << e.name;
        for (int y = 0; y < e.h; ++y)
            for (int x = 0; x < e.w; ++x)
                ASSERT_EQ(PixelOf(*png, s.Rect.X + x, s.Rect.Y + y), x < e.w / 2 ? e.left : e.right)
                    << e.name << " at " << x << "," << y;
        // The padding round each picture is transparent.
        EXPECT_EQ(PixelOf(*png, s.Rect.X - 1, s.Rect.Y) >> 24, 0u) << e.name;
        EXPECT_EQ(PixelOf(*png, s.Rect.X + e.w, s.Rect.Y + e.h) >> 24, 0u) << e.name;
    }
    // No two rectangles overlap.
    for (size_t a = 0; a < 3; ++a)
        for (size_t b = a + 1; b < 3; ++b) {
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis, so touching edges pass.
            const auto &p = sprites[a].Rect, &q = sprites[b].Rect;
            EXPECT_TRUE(p.X + p.Width <= q.X || q.X + q.Width <= p.X || p.Y + p.Height <= q.Y ||
                        q.Y + q.Height <= p.Y)
                << sprites[a].Name << " and " << sprites[b].Name;
        }
}

TEST_F(AtlasTest, ASpritePickedByNameShowsItsPixels) {
    ExtendedImage* image = MakeImageOfAtlas();
    image->SetSprite("flag");
    Step();
    // 300 × 200 from 490 to 790: blue on the left half, yellow on the right, to the very edges (the
    // picture is scaled ten times, so the middle column blends the two).
    for (float x : {492.0f, 560.0f, 620.0f})
        EXPECT_TRUE(Near(FramePixel({x, 360}), Blue)) << x;
    for (float x : {660.0f, 720.0f, 788.0f})
        EXPECT_TRUE(Near(FramePixel({x, 360}), Yellow)) << x;
    // The image spans y 260 to 460, so both probes lie 2 units inside its edge, where a sample
    // from beyond the sprite's rectangle would show.
    for (float y : {262.0f, 458.0f})
        EXPECT_TRUE(Near(FramePixel({560, y}), Blue)) << "no neighbour bleeds in at " << y;
    EXPECT_TRUE(Near(FramePixel({480, 360}), 0xff000000)) << "outside the image";

    image->SetSprite("dot");
    Step();
    // The square dot is stretched over the whole 300 × 200 image. Kept square it would cover only
    // x 540 to 740, and both probes would miss it.
    EXPECT_TRUE(Near(FramePixel({500, 300}), Green));
    EXPECT_TRUE(Near(FramePixel({780, 440}), Green));
}

TEST_F(AtlasTest, AnUnknownNameWarnsOnceAndLeavesTheImageEmpty) {
    ZoltTest::EnableAllLogChannels();
    ExtendedImage* image = MakeImageOfAtlas();
    image->SetSprite("red");
    Step();
    EXPECT_TRUE(Near(FramePixel({640, 360}), Red));
    image->SetSprite("Red"); // names are exact
    // Three frames with the bad name still set, so a warning repeated each frame would push the
    // count over 1.
    Step(3);
    EXPECT_EQ(CountLogged("Sprite name Red not found in atlas Icons"), 1u);
    EXPECT_TRUE(Near(FramePixel({640, 360}), 0xff000000)) << "nothing drawn, not a white block";
    EXPECT_TRUE(image->Image()->TexturePath.empty());
    image->SetSprite("red"); // a known name shows again
    Step();
    EXPECT_TRUE(Near(FramePixel({640, 360}), Red));
}

TEST_F(AtlasTest, TheFirstOfTwoPicturesWithOneNameWins) {
    auto* atlas = Engine::GameObject::Create("Hand made")->AddComponent<Atlas>();
    atlas->SpriteList = {
        {"ball", "a.png", {0, 0, 4, 4}}, {"goal", "b.png", {}}, {"ball", "c.png", {8, 8, 2, 2}}};
    ASSERT_TRUE(atlas->GetSpriteByName("ball"));
    EXPECT_EQ(atlas->GetSpriteByName("ball")->TexturePath, "a.png");
    EXPECT_EQ(atlas->GetSpriteByName("nope"), nullptr);
}

TEST_F(AtlasTest, AWorldSpriteShowsAnAtlasSprite) {
    Engine::GameObject* cam = Engine::GameObject::Create("Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<Engine::Camera>()->BackgroundColor = Engine::Color::Black();
    std::vector<Engine::Sprite> sprites = Engine::LoadSpriteAtlas(WriteIcons());
    auto* sprite = Engine::GameObject::Create("Flag")->AddComponent<Engine::SpriteRenderer>();
    sprite->SetSprite(sprites[1]);
    sprite->Size = {3, 2}; // 216 × 144 pixels at 72 a unit
    Step();
    // Centred at (640, 360), the flag covers x 532 to 748 and y 288 to 432, so the first two
    // probes are 8 pixels inside its ends and the third is 18 beyond its edge.
    EXPECT_TRUE(Near(FramePixel({540, 360}), Blue));
    EXPECT_TRUE(Near(FramePixel({740, 360}), Yellow));
    EXPECT_TRUE(Near(FramePixel({640, 450}), 0xff000000));
}

TEST(AtlasFiles, BadInputIsRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* says;
    };
    // After the first, each index is an object with one thing wrong, so the message can be tied to
    // it: a sprite at x 6 with width 4 ends at 10, past the width of 8.
    const Case cases[] = {
        {"[1]", "not a JSON object"},
        {R"({"width":8,"height":8,"sprites":[]})", "\"texture\" must be a text"},
        {R"({"texture":"a.png","width":8,"height":8})", "\"sprites\" must be a list"},
        {R"({"texture":"a.png","width":8,"height":8,"sprites":[{"name":"x","x":0,"y":0,"width":4}]})",
         "sprite \"x\": \"height\" must be a whole number"},
        {R"({"texture":"a.png","width":8,"height":8,"sprites":[{"name":"x","x":6,"y":0,"width":4,"height":4}]})",
         "sprite \"x\" reaches outside the 8 x 8 picture"},
        {R"({"texture":"a.png","width":8,"height":8,"sprites":[{"name":"x","x":0,"y":0,"width":0,"height":4}]})",
         "sprite \"x\" is empty"},
    };
    for (const Case& c : cases) {
        try {
            Engine::ParseSpriteAtlasIndex(c.json, "menu.json");
            // Records a failure without throwing, so the loop carries on with the next case.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const Engine::SpriteAtlasError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // rfind with position 0 can match only at the very start, so the message has to begin
            // with the file name passed in.
            EXPECT_EQ(std::string(e.what()).rfind("menu.json", 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(Engine::LoadSpriteAtlas("/nonexistent/atlas.json"), Engine::SpriteAtlasError);

    std::vector<AtlasPicture> twins;
    twins.push_back(Picture("ball", 4, 4, Red, Red));
    twins.push_back(Picture("ball", 4, 4, Blue, Blue));
    EXPECT_THROW(PackAtlas(std::move(twins)), std::invalid_argument);
    EXPECT_THROW(PackAtlas({}), std::invalid_argument);
    std::vector<AtlasPicture> wide;
    // At 100 wide the picture exceeds the 64 passed below, and it must be refused, not cut or
    // scaled down.
    wide.push_back(Picture("banner", 100, 4, Red, Red));
    EXPECT_THROW(PackAtlas(std::move(wide), 2, 64), std::invalid_argument);
}

} // namespace
