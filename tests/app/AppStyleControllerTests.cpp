/*
 * Checks how AppStyleController turns team names, languages and pitch types into picture paths and
 * surface materials. Some tests run on the shipped assets to prove they are complete, others on a
 * temporary folder whose files they change between calls. That shows which answers are cached, as
 * emblems are, and which are read again on each call, as materials are. The assets path has to be
 * set before the controller is asked for anything.
 */
#include "app/AppConfig.h"
#include "app/AppStyleController.h"
#include "app/GameConfig.h"
#include "app/LocalisationData.h"

#include "engine/Application.h"
#include "engine/render/TextureCache.h"

#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <set>

namespace ZoltTest {

using Zolt::AppConfig;
using Zolt::Enums::PhysicsType;
using Zolt::UI::AppStyleController;

/// The alpha of the pixel at (x, y) of an ARGB copy of `s`.
Uint8 AlphaAt(SDL_Surface* s, int x, int y) {
    // ARGB8888 keeps alpha in the top byte, hence the shift by 24. The pitch is in bytes and is
    // divided by 4 to count pixels: with a pitch of 256, pixel (32, 32) is element 64 * 32 + 32 =
    // 2080. The converted copy is freed when the function returns.
    Engine::SurfacePtr argb(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
    return static_cast<Uint8>(static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x] >> 24);
}

class AppStyleControllerTest : public TestWorld {
protected:
    void TearDown() override {
        // The path is static, and some tests point it at a temporary folder that is gone
        // afterwards.
        Engine::Application::SetAssetsPath({});
        TestWorld::TearDown();
    }
    AppStyleController* Style() { return AppStyleController::Instance(); }
};

TEST_F(AppStyleControllerTest, EveryTeamHasARoundEmblemAndEveryLanguageAFlag) {
    Engine::Application::SetAssetsPath(ZOLT_TEST_ASSETS_DIR);
    auto teams = AppConfig::Game()->GetTeams();
    ASSERT_EQ(teams.size(), 32u);
    for (const auto& team : teams) {
        std::string picture = Style()->GetTeamTovo(team.Name);
        ASSERT_EQ(picture, "Tovos/" + team.Name);
        // The controller's path has no file extension; ResolveImagePath finds the actual file.
        Engine::SurfacePtr s = Engine::LoadImageSurface(Engine::ResolveImagePath(picture), 64, 64);
        ASSERT_TRUE(s) << team.Name;
        EXPECT_EQ(AlphaAt(s.get(), 32, 32), 255) << team.Name << " is opaque in the middle";
        // In a 64 by 64 picture a full circle has radius 32, and (2, 2) lies about 42 pixels from
        // the middle, so it must be clear.
        EXPECT_EQ(AlphaAt(s.get(), 2, 2), 0) << team.Name << " is round: its corners are clear";
    }
    // One cache entry per team, which also means that no two teams share a name.
    EXPECT_EQ(Style()->CachedTovoCount(), 32u);
    for (const char* language : {"English", "Hebrew", "Spanish", "German", "French"}) {
        std::string flag = Style()->GetLanguageFlag(language);
        ASSERT_EQ(flag, std::string("Flags/") + language);
        Engine::SurfacePtr s = Engine::LoadImageSurface(Engine::ResolveImagePath(flag), 90, 60);
        ASSERT_TRUE(s) << language;
        EXPECT_EQ(AlphaAt(s.get(), 45, 30), 255) << language;
    }
    // Styles and backgrounds only have to load; nothing is asked about their pixels.
    for (PhysicsType type : {PhysicsType::Regular, PhysicsType::Mud, PhysicsType::Sand, PhysicsType::Neon})
        for (const std::string& picture : {Style()->GetGameStyle(type), Style()->GetGameBG(type)})
            EXPECT_TRUE(Engine::LoadImageSurface(Engine::ResolveImagePath(picture), 160, 90)) << picture;
}

TEST_F(AppStyleControllerTest, EmblemsAreLookedUpOnceAndNamesStayInTheirFolder) {
    TempFolder assets;
    Engine::Application::SetAssetsPath(assets.Path());
    std::filesystem::create_directories(assets / "Tovos");
    assets.Write("Tovos/tovo_club_Test.svg",
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>");
    // A real picture just outside the Tovos folder. Without it, "../secret" would give an empty
    // answer merely because no file was there.
    assets.Write("secret.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>");

    EXPECT_EQ(Style()->GetTeamTovo("tovo_club_Test"), "Tovos/tovo_club_Test");
    // With the file gone, the same answer can only come from the cache.
    std::filesystem::remove(assets / "Tovos/tovo_club_Test.svg");
    EXPECT_EQ(Style()->GetTeamTovo("tovo_club_Test"), "Tovos/tovo_club_Test") << "kept from the first load";
    EXPECT_EQ(Style()->CachedTovoCount(), 1u);

    // No picture gives none, and is looked for again later.
    EXPECT_EQ(Style()->GetTeamTovo("tovo_club_Later"), "");
    // A miss must not be cached, or this picture would stay unseen after it is added.
    assets.Write("Tovos/tovo_club_Later.svg",
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>");
    EXPECT_EQ(Style()->GetTeamTovo("tovo_club_Later"), "Tovos/tovo_club_Later");

    // Covers the empty name, the bare parent folder, and climbing directly, through a subfolder or
    // with a backslash. "a/../../secret" would lead from Tovos back to secret.svg.
    for (const char* name : {"", "../secret", "..", "a/../../secret", "\\secret"})
        EXPECT_EQ(Style()->GetTeamTovo(name), "") << name;
    EXPECT_EQ(Style()->GetLanguageFlag("../secret"), "");
    // A plain name with no picture gives the same empty answer as a refused one.
    EXPECT_EQ(Style()->GetLanguageFlag("Klingon"), "");
}

TEST_F(AppStyleControllerTest, SurfaceMaterialsAreReadFromTheirDataFiles) {
    TempFolder assets;
    Engine::Application::SetAssetsPath(assets.Path());
    std::filesystem::create_directories(assets / "Quarnix/Physics/Mud");
    // The three Mud files cover three cases: every value given, only one given, and a value of the
    // wrong kind.
    assets.Write(
        "Quarnix/Physics/Mud/Ball.json",
        R"({"DynamicFriction": 0.7, "StaticFriction": 0.8, "Bounciness": 0.1, "BounceCombine": "Maximum"})");
    assets.Write("Quarnix/Physics/Mud/EarthPhysics.json", R"({"DynamicFriction": 0.25})");
    assets.Write("Quarnix/Physics/Mud/PlayerPhysics.json", R"({"DynamicFriction": "high"})");

    auto mud = Style()->GetGamePhysics(PhysicsType::Mud);
    EXPECT_FLOAT_EQ(mud.Ball.DynamicFriction, 0.7f);
    EXPECT_FLOAT_EQ(mud.Ball.StaticFriction, 0.8f);
    EXPECT_FLOAT_EQ(mud.Ball.Bounciness, 0.1f);
    EXPECT_EQ(mud.Ball.BounceCombine, Engine::PhysicsMaterialCombine::Maximum);
    EXPECT_FLOAT_EQ(mud.Earth.DynamicFriction, 0.25f);
    EXPECT_FLOAT_EQ(mud.Earth.StaticFriction, Engine::PhysicsMaterial{}.StaticFriction)
        << "unset keeps the default";
    // A value of the wrong kind and a missing file leave the default material, and say so.
    EXPECT_EQ(mud.Player, Engine::PhysicsMaterial{});
    EXPECT_TRUE(Logged("Cannot read the surface material Quarnix/Physics/Mud/PlayerPhysics"));
    // No Sand folder was made, so this is the case of the missing file.
    auto sand = Style()->GetGamePhysics(PhysicsType::Sand);
    EXPECT_EQ(sand.Ball, Engine::PhysicsMaterial{});
    EXPECT_TRUE(Logged("Cannot read the surface material Quarnix/Physics/Sand/Ball"));

    // Loaded on each call: a changed file shows at the next match.
    assets.Write("Quarnix/Physics/Mud/EarthPhysics.json", R"({"DynamicFriction": 0.5})");
    // The earlier call read 0.25 from this file, so 0.5 shows that materials are not cached as
    // emblems are.
    EXPECT_FLOAT_EQ(Style()->GetGamePhysics(PhysicsType::Mud).Earth.DynamicFriction, 0.5f);
}

TEST_F(AppStyleControllerTest, ShippedMaterialsLoadForEveryPitch) {
    Engine::Application::SetAssetsPath(ZOLT_TEST_ASSETS_DIR);
    for (PhysicsType type : {PhysicsType::Regular, PhysicsType::Mud, PhysicsType::Sand, PhysicsType::Neon}) {
        auto physics = Style()->GetGamePhysics(type);
        EXPECT_GT(physics.Ball.Bounciness, 0.0f);
    }
    // A material that fails to load falls back to the default without an error to the caller, so
    // the log is what shows that every shipped file was read.
    EXPECT_FALSE(Logged("Cannot read the surface material"));
}

TEST_F(AppStyleControllerTest, RandomPitchTypesAreOnlyTheFourFlags) {
    std::set<int> seen;
    // If the four types are equally likely, the chance of missing one in 400 draws is about 4 *
    // 0.75^400, far too small to matter.
    for (int i = 0; i < 400; ++i)
        seen.insert(static_cast<int>(AppStyleController::GetRandomGamePhysic()));
    // Comparing whole sets checks both ways: no other value turned up, and each of the four did.
    // The values are single bits, so a combination such as 3 would fail.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 4, 8}));
}

} // namespace ZoltTest
