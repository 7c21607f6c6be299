#include "engine/TypeCast.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Engine::CastTo;

// A small family with every way a cast can go: the class itself, a base, a second base at an
// offset, a class of another branch, a deeper class, and a virtual base.
struct Root {
    virtual ~Root() = default;
    int RootValue = 1;
};
struct Drawn : Root {
    int DrawnValue = 2;
};
struct Clicked {
    virtual ~Clicked() = default;
    int ClickedValue = 3;
};
struct Button : Drawn, Clicked {
    int ButtonValue = 4;
};
struct Label : Drawn {};
struct FancyButton : Button {};
struct Mixed : virtual Root, Clicked {};

// Checked against dynamic_cast on the same objects, asked in every order and more than once, so
// that answers kept from one class are never given for another.
TEST(TypeCastTest, AnswersAsDynamicCastDoesForEveryClassAndEveryOrder) {
    std::vector<std::unique_ptr<Root>> objects;
    objects.push_back(std::make_unique<Root>());
    objects.push_back(std::make_unique<Drawn>());
    objects.push_back(std::make_unique<Button>());
    objects.push_back(std::make_unique<Label>());
    objects.push_back(std::make_unique<FancyButton>());
    objects.push_back(std::make_unique<Mixed>());
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < objects.size(); ++i) {
            Root* o = objects[(i * 5 + round) % objects.size()].get();
            SCOPED_TRACE(typeid(*o).name());
            EXPECT_EQ(CastTo<Root>(o), dynamic_cast<Root*>(o));
            EXPECT_EQ(CastTo<Drawn>(o), dynamic_cast<Drawn*>(o));
            EXPECT_EQ(CastTo<Clicked>(o), dynamic_cast<Clicked*>(o));
            EXPECT_EQ(CastTo<Button>(o), dynamic_cast<Button*>(o));
            EXPECT_EQ(CastTo<Label>(o), dynamic_cast<Label*>(o));
            EXPECT_EQ(CastTo<FancyButton>(o), dynamic_cast<FancyButton*>(o));
            EXPECT_EQ(CastTo<Mixed>(o), dynamic_cast<Mixed*>(o));
            if (Clicked* c = CastTo<Clicked>(o)) {
                EXPECT_EQ(c->ClickedValue, 3);
            }
        }
    // A second base sits at an offset: the pointer is adjusted, not reused.
    Button button;
    Root* asRoot = &button;
    EXPECT_NE(static_cast<void*>(CastTo<Clicked>(asRoot)), static_cast<void*>(asRoot));
    EXPECT_EQ(CastTo<Clicked>(asRoot), static_cast<Clicked*>(&button));
    EXPECT_EQ(CastTo<Button>(static_cast<Root*>(nullptr)), nullptr);
}

// More classes than the answers kept for one target: the oldest answers give way, never a wrong one.
TEST(TypeCastTest, ManyClassesAskedAboutOneTargetStayRight) {
    struct A : Root {};
    struct B : Root {};
    struct C : Drawn {};
    struct D : Drawn {};
    struct E : Root {};
    struct F : Drawn {};
    struct G : Root {};
    struct H : Drawn {};
    struct I : Root {};
    struct J : Drawn {};
    std::vector<std::unique_ptr<Root>> objects;
    objects.push_back(std::make_unique<A>());
    objects.push_back(std::make_unique<B>());
    objects.push_back(std::make_unique<C>());
    objects.push_back(std::make_unique<D>());
    objects.push_back(std::make_unique<E>());
    objects.push_back(std::make_unique<F>());
    objects.push_back(std::make_unique<G>());
    objects.push_back(std::make_unique<H>());
    objects.push_back(std::make_unique<I>());
    objects.push_back(std::make_unique<J>());
    for (int round = 0; round < 4; ++round)
        for (auto& o : objects)
            EXPECT_EQ(CastTo<Drawn>(o.get()), dynamic_cast<Drawn*>(o.get()));
}

} // namespace
