// SDL is not built with the sanitizers, so a texture destroyed twice inside it goes unseen there.
// This program hands SDL allocation functions that remember every block SDL holds and keep the
// blocks it frees aside until the program ends (so that a stale pointer still reads what SDL left
// there, the same on every run, instead of whatever the C library put in its place):
// - freeing a block that SDL does not hold (a double free) is counted;
// - destroying a texture that is gone reads the "texture" SDL marked invalid when it freed it, and
//   SDL answers with its invalid-parameter error, which the tests look for.
// It has its own main, because SDL must get the functions before it allocates anything.
#include "support/RenderTest.h"

#include "engine/render/HeadlessBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

struct SdlBlocks {
    std::mutex Lock;
    std::unordered_set<void*> Held;
    std::vector<void*> SetAside;
    long UnknownFrees = 0;
};

SdlBlocks& Blocks() {
    static SdlBlocks blocks;
    return blocks;
}

void Hold(void* p) {
    if (!p) return;
    std::lock_guard lock(Blocks().Lock);
    Blocks().Held.insert(p);
}

/// Whether SDL held `p` (which it then no longer does).
bool Release(void* p) {
    std::lock_guard lock(Blocks().Lock);
    if (Blocks().Held.erase(p) == 1) return true;
    ++Blocks().UnknownFrees;
    return false;
}

void* Malloc(size_t size) {
    void* p = std::malloc(size);
    Hold(p);
    return p;
}

void* Calloc(size_t count, size_t size) {
    void* p = std::calloc(count, size);
    Hold(p);
    return p;
}

void* Realloc(void* old, size_t size) {
    // A block SDL does not hold is never handed to the C library: realloc of a freed block is the
    // same fault as freeing it twice.
    if (old && !Release(old)) return nullptr;
    void* p = std::realloc(old, size);
    if (!p && old) Hold(old);
    Hold(p);
    return p;
}

void Free(void* p) {
    if (!p || !Release(p)) return;
    std::lock_guard lock(Blocks().Lock);
    Blocks().SetAside.push_back(p);
}

void FreeSetAside() {
    std::lock_guard lock(Blocks().Lock);
    for (void* p : Blocks().SetAside)
        std::free(p);
    Blocks().SetAside.clear();
}

/// SDL's last error when it speaks of an invalid texture (a texture used after it was destroyed),
/// else empty.
std::string TextureError() {
    const std::string error = SDL_GetError();
    return error.find("texture") != std::string::npos ? error : std::string();
}

long UnknownFrees() {
    std::lock_guard lock(Blocks().Lock);
    return Blocks().UnknownFrees;
}

SDL_Surface* Picture(int size, Uint8 shade) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, shade, shade, shade, 255));
    return s;
}

using namespace Engine;

// The fixture's counter really sees a double free: the one fault every other test here hunts for.
TEST(SdlMemoryTest, FreeingABlockTwiceIsCounted) {
    const long before = UnknownFrees();
    void* p = SDL_malloc(16);
    SDL_free(p);
    SDL_free(p);
    EXPECT_EQ(UnknownFrees() - before, 1);
}

// ... and so does a texture destroyed after its renderer took it away.
TEST(SdlMemoryTest, DestroyingATextureOfADestroyedRendererIsSeen) {
    SDL_ClearError();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Surface* picture = Picture(8, 100);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_FreeSurface(picture);
    ASSERT_EQ(TextureError(), "");
    SDL_DestroyRenderer(renderer);
    SDL_DestroyTexture(texture);
    EXPECT_NE(TextureError(), "");
    SDL_FreeSurface(target);
}

// Textures that the cache keeps for a renderer that the display replaced (a resized offscreen
// picture) must not be destroyed again: the renderer took them with it.
TEST(SdlMemoryTest, ACacheOfAReplacedRendererFreesNothingTwice) {
    struct Case {
        const char* Name;
        int Width, Height;
        bool SyncBeforeShutdown;
    };
    const Case cases[] = {
        {"resized, then the cache follows the new renderer", 640, 360, true},
        {"resized, then the cache is shut down", 800, 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const long before = UnknownFrees();
        SDL_ClearError();
        {
            HeadlessBackend backend(320, 200);
            TextureCache cache;
            cache.SetRenderer(backend.Renderer(), backend.Generation());
            for (int i = 0; i < 5; ++i)
                ASSERT_TRUE(
                    cache.Put("picture-" + std::to_string(i), SurfacePtr(Picture(32 + i, Uint8(40 * i)))));
            backend.Resize(c.Width, c.Height);
            if (c.SyncBeforeShutdown) {
                cache.SetRenderer(backend.Renderer(), backend.Generation());
                EXPECT_EQ(cache.Count(), 0u);
                ASSERT_TRUE(cache.Put("after", SurfacePtr(Picture(16, 200))));
            } else {
                // The cache alone cannot tell that its renderer went: its owner syncs it first.
                cache.SetRenderer(backend.Renderer(), backend.Generation());
            }
            cache.SetRenderer(nullptr, 0);
        }
        EXPECT_EQ(UnknownFrees() - before, 0);
        EXPECT_EQ(TextureError(), "");
    }
}

class SdlMemoryRenderTest : public ZoltTest::RenderTest {};

// The whole drawing path: pictures drawn, the display resized between frames (and once more right
// before the world shuts down), then everything torn down.
TEST_F(SdlMemoryRenderTest, DrawingAcrossResizesAndShuttingDownFreesNothingTwice) {
    const long before = UnknownFrees();
    SDL_ClearError();
    GameObject* canvas = MakeCanvas("canvas");
    for (int i = 0; i < 4; ++i)
        MakeImage(canvas, "image-" + std::to_string(i), {200.0f + 150 * i, 300}, {120, 80},
                  Color{0.2f * i, 0.5f, 0.8f, 1})
            ->GetComponent<Image>()
            ->CornerRadius = 12.0f + i; // a rounded shape is a picture in the texture cache
    const std::pair<int, int> sizes[] = {{1280, 720}, {405, 720}, {1920, 1080}, {900, 700}};
    for (auto [w, h] : sizes) {
        display->Resize(w, h);
        Step(2);
        ASSERT_GT(RenderSystem::Current()->Resources().Textures.Count(), 0u);
    }
    display->Resize(640, 480);
    world.reset();
    EXPECT_EQ(UnknownFrees() - before, 0);
    EXPECT_EQ(TextureError(), "");
}

} // namespace

int main(int argc, char** argv) {
    if (SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free) != 0) {
        std::fprintf(stderr, "cannot hand SDL the counting allocator: %s\n", SDL_GetError());
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    FreeSetAside();
    return result;
}
