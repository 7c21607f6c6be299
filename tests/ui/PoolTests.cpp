/*
 * Exercises an object pool's hand-out and return cycle, and a keyed map that merges duplicates.
 * The pool fixture registers a template for its unit type and then fills a pool of three, so each
 * pool test starts with every unit idle. Create takes a unit out of hiding and Release sends it
 * back. The map tests share no state: each builds its own map of shared pointers keyed by the
 * player's id.
 */
#include "core/IdentityMap.h"
#include "core/QxBehaviour.h"
#include "ui/Pool.h"
#include "ui/TemplateFactory.h"

#include "engine/Templates.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace Quarnix;

class PoolUnit : public Core::QxBehaviour {};

class PoolTest : public ZoltTest::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The template has to be registered before Initialize, which builds the units from it. The
        // pool keeps its depth but replaces x and y, so {3, 4, 7} waits at {-100, -100, 7}.
        Engine::Templates::Register(UI::TemplateFactory::PathByType(Core::TypeKey::Of<PoolUnit>()),
                                    [](Engine::GameObject& root) {
                                        root.GetTransform().SetPosition({3, 4, 7});
                                        root.AddComponent<PoolUnit>();
                                    });
        pool.Initialize(3);
    }
    Core::Pool<PoolUnit> pool;
};

TEST_F(PoolTest, IdleUnitsWaitHiddenOffThePitchKeepingTheirDepth) {
    EXPECT_EQ(pool.Capacity(), 3);
    EXPECT_EQ(pool.ActiveCount(), 0);
    ASSERT_EQ(pool.Enumerator().size(), 3u);
    for (PoolUnit* unit : pool.Enumerator()) {
        EXPECT_FALSE(unit->GetGameObject().ActiveSelf());
        Engine::Vector3 p = unit->CachedTransform().Position();
        EXPECT_FLOAT_EQ(p.x, -100);
        EXPECT_FLOAT_EQ(p.y, -100);
        EXPECT_FLOAT_EQ(p.z, 7);
        EXPECT_EQ(unit->GetGameObject().Parent()->Name(), "PoolOfPoolUnit");
    }
}

TEST_F(PoolTest, HandsOutEveryUnitOnceThenNone) {
    for (int i = 0; i < 3; ++i) {
        // Only the depth of the request is overridden: z stays at the template's 7 although 0 is
        // asked for.
        PoolUnit* unit = pool.Create({float(i), 2, 0});
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(unit->GetGameObject().ActiveSelf());
        EXPECT_FLOAT_EQ(unit->CachedTransform().Position().x, float(i));
        EXPECT_FLOAT_EQ(unit->CachedTransform().Position().z, 7);
    }
    EXPECT_EQ(pool.ActiveCount(), 3);
    EXPECT_TRUE(pool.IsEmpty());
    // The pool does not grow: with all three units out, a fourth request gets null.
    EXPECT_EQ(pool.Create({0, 0, 0}), nullptr);
}

TEST_F(PoolTest, ADoubleReleaseWarnsAndQueuesTheUnitTwice) {
    PoolUnit* unit = pool.Create({0, 0, 0});
    pool.Release(unit);
    EXPECT_FALSE(Logged("UNIT ALREADY RETURNED TO POOL"));
    pool.Release(unit);
    EXPECT_TRUE(Logged(" UNIT ALREADY RETURNED TO POOL"));
    EXPECT_FALSE(unit->GetGameObject().ActiveSelf());
    EXPECT_EQ(pool.Enumerator().size(), 4u);
    EXPECT_EQ(pool.ActiveCount(), -1);
}

TEST_F(PoolTest, ReleasingThePoolDestroysTheIdleUnits) {
    // The Ref turns false once its object is destroyed, so it can still be tested after the Step,
    // when a raw pointer would dangle.
    Engine::Ref<PoolUnit> idle(pool.Enumerator().front());
    pool.ReleasePool();
    Step();
    EXPECT_FALSE(idle);
    EXPECT_EQ(pool.Create({0, 0, 0}), nullptr);
}

struct Player {
    std::string id;
    int score = 0;
};

class PlayerMap : public Core::IdentityMap<std::shared_ptr<Player>> {
protected:
    std::string MakeKey(const std::shared_ptr<Player>& p) const override { return p->id; }
    // Changes the stored object in place, so whoever holds the first pointer sees the score go
    // from 1 to 5. The id needs no copying, because equal ids are what led here.
    void Merge(std::shared_ptr<Player>& current, const std::shared_ptr<Player>& updated) override {
        current->score = updated->score;
    }
};

class IdentityMapTest : public ZoltTest::TestWorld {};

TEST_F(IdentityMapTest, AnExistingKeyMergesIntoTheFirstObject) {
    PlayerMap map;
    auto first = std::make_shared<Player>(Player{"a", 1});
    EXPECT_EQ(map.Add(first), first);
    auto second = map.Add(std::make_shared<Player>(Player{"a", 5}));
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->score, 5);
    EXPECT_TRUE(map.Contains("a"));
    EXPECT_EQ(map.Get("a"), first);
}

TEST_F(IdentityMapTest, AMissingKeyIsLoggedThenFails) {
    ZoltTest::EnableAllLogChannels();
    PlayerMap map;
    EXPECT_FALSE(map.Contains("b"));
    EXPECT_THROW(map.Get("b"), std::out_of_range);
    EXPECT_TRUE(Logged("Object with key b does not exists"));
}

} // namespace
