/*
 * Pins down what the utility helpers return and the exact wording of the errors they raise.
 * Expected values are written out as literals, so a change in rounding, case handling, order or
 * message text shows up as a mismatch. Throwing calls go through ErrorOf, which turns an exception
 * into text that can be compared like any other result. The random helpers are checked with fixed
 * seeds, wide tolerances or many draws. The scene object test is the one that needs a running
 * world, so it uses a fixture, while the others work on plain local data.
 */
#include "support/TestWorld.h"

#include "utils/ArrayUtils.h"
#include "utils/DateUtils.h"
#include "utils/EnumUtils.h"
#include "utils/LinqTools.h"
#include "utils/MathUtil.h"
#include "utils/SceneObjectUtils.h"
#include "utils/VectorUtils.h"

#include "engine/GameObject.h"
#include "engine/physics/ShapeColliders.h"

#include <list>
#include <set>
#include <string>
#include <vector>

using namespace Quarnix::Utils;
using namespace std::chrono;
namespace Linq = LinqTools::Enumerable;

namespace Probe {
// The gap at 3 is deliberate input for the parse test: 3 is a number between members but not one
// itself. The quoted text is the type name that appears in the parse errors.
QX_ENUM(Colour, "Probe.Colour", int, Red = 1, Green = 2, Blue = 4)
}

namespace {

// A call that does not throw gives "no error", so a missing exception fails the comparison with a
// readable text. Exceptions not derived from std::exception are not caught here and end the test.
template <class F> std::string ErrorOf(F f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

TEST(Linq, ErrorTexts) {
    std::vector<int> none;
    std::vector<int> two{1, 2};
    std::list<int> notAList{1, 2};
    // Has no operator<, so the calls that order by the whole struct must still compile and report
    // the problem at run time.
    struct Opaque {
        int v;
    };
    std::vector<Opaque> opaque{{1}, {2}};
    // The list holds elements, yet it is refused: these operators need a container that can be
    // indexed, and a std::list cannot.
    EXPECT_EQ(ErrorOf([&] { Linq::First(notAList); }), "IList == null!");
    EXPECT_EQ(ErrorOf([&] { Linq::LastOrDefault(notAList); }), "IList == null!");
    EXPECT_EQ(ErrorOf([&] { Linq::ElementAt(notAList, 0); }), "IList == null!");
    // The second argument is checked as well; here the first one is a valid vector.
    EXPECT_EQ(ErrorOf([&] { Linq::Except(two, notAList); }), "IList == null!");
    EXPECT_EQ(ErrorOf([&] { Linq::Union(two, notAList); }), "IList == null!");
    // An empty source and a predicate that matches nothing share one message.
    EXPECT_EQ(ErrorOf([&] { Linq::First(none); }), "No elements satisfying the predicate!");
    EXPECT_EQ(ErrorOf([&] { Linq::Last(two, [](int v) { return v > 5; }); }),
              "No elements satisfying the predicate!");
    EXPECT_EQ(ErrorOf([&] { Linq::SingleOrDefault(two); }), "IList count > 1");
    EXPECT_EQ(ErrorOf([&] { Linq::OrderBy(opaque, [](const Opaque& o) { return o; }); }),
              "OrderBy - order by non-comparable type");
    // The descending form reports under the same "OrderBy" wording, not under its own name.
    EXPECT_EQ(ErrorOf([&] { Linq::OrderByDescending(opaque, [](const Opaque& o) { return o; }); }),
              "OrderBy - order by non-comparable type");
}

TEST(Linq, OperatorsThatDifferFromTheUsualLibrary) {
    std::vector<int> first{3, 1, 3, 2, 5};
    std::vector<int> second{3, 4, 4, 6};
    // Except removes values found in `second` and keeps the order of `first`: both 3s go, leaving
    // 1, 2, 5.
    EXPECT_EQ(Linq::Except(first, second), (std::vector<int>{1, 2, 5}));
    // Union keeps `first` whole, including its repeated 3, and only then adds unseen values from
    // `second`: 3 is skipped, 4 is added once although it occurs twice, then 6.
    EXPECT_EQ(Linq::Union(first, second), (std::vector<int>{3, 1, 3, 2, 5, 4, 6}));
    EXPECT_EQ(Linq::IndexOf(first, 3), 0);
    EXPECT_EQ(Linq::IndexOf(first, 9), -1);
    // With nothing to return, the default is a value-initialised int.
    EXPECT_EQ(Linq::FirstOrDefault(std::vector<int>{}), 0);
    EXPECT_EQ(Linq::SingleOrDefault(first, [](int v) { return v > 4; }), 5);
    EXPECT_EQ(Linq::First(first, [](int v) { return v < 3; }), 1);
    EXPECT_EQ(Linq::Last(first, [](int v) { return v == 3; }), 3);
    EXPECT_EQ(Linq::OrderByDescending(first, [](int v) { return v; }), (std::vector<int>{5, 3, 3, 2, 1}));
    // Without a seed the first element starts the fold: 3, 31, 313, 3132, 31325.
    EXPECT_EQ(Linq::Aggregate(first, [](int a, int b) { return a * 10 + b; }), 31325);
    // With a seed the accumulator takes the seed's type, so ints can be folded into a string and
    // the first element is passed to the function too.
    EXPECT_EQ(
        Linq::Aggregate(first, std::string(">"), [](std::string a, int b) { return a + std::to_string(b); }),
        ">31325");
    // A set cannot be indexed but is accepted here, and the mean is not cut to an integer: 3 / 2
    // gives 1.5.
    EXPECT_DOUBLE_EQ(Linq::Average(std::set<int>{1, 2}), 1.5);
    // The result is the largest projected value, not the element it came from: the keys are -3,
    // -4, -4, -6.
    EXPECT_EQ(Linq::Max(second, [](int v) { return -v; }), -3);
    EXPECT_EQ(Linq::SelectMany(std::vector<std::vector<int>>{{1}, {2, 3}}, [](const auto& v) { return v; }),
              (std::vector<int>{1, 2, 3}));
}

TEST(DateUtils, Formats) {
    DateTime lunch = MakeDate(2024, 3, 9, 13, 5, 7, 250);
    // Trailing zeros of the milliseconds are dropped, so 250 prints as .25; with 0 milliseconds
    // the point goes as well.
    EXPECT_EQ(DateUtils::ToHHmmssFFF(lunch), "13:05:07.25");
    EXPECT_EQ(DateUtils::ToHHmmssFFF(MakeDate(2024, 3, 9, 13, 5, 7, 0)), "13:05:07");
    EXPECT_EQ(DateUtils::ToHHmmss(lunch), "13:05:07");
    EXPECT_EQ(DateUtils::Tommss(lunch), "05:07");
    // A plain number is taken as seconds: 125.4 is 2 minutes and 5 seconds, and the fraction is
    // not shown.
    EXPECT_EQ(DateUtils::Tommss(125.4f), "02:05");
    // Longer than a day on purpose. ToAHAHmmss counts the hours on to 27, while ToHHmmss keeps the
    // hour of the day, 27 - 24 = 3.
    TimeSpan long_ = hours{27} + minutes{4} + seconds{9};
    EXPECT_EQ(DateUtils::ToAHAHmmss(long_), "27:04:09");
    EXPECT_EQ(DateUtils::ToAHAHmmss(minutes{4}), "00:04:00");
    EXPECT_EQ(DateUtils::ToHHmmss(long_), "03:04:09");
    EXPECT_EQ(DateUtils::ToHHmm(hours{15} + minutes{30}), "15:30");
    EXPECT_EQ(DateUtils::Tohhmm(hours{15} + minutes{30}), "03:30");
    EXPECT_EQ(DateUtils::Tohhmmtt(hours{15} + minutes{30}), "03:30 PM");
    // On the twelve-hour clock the hour after midnight is written 12, not 00.
    EXPECT_EQ(DateUtils::Tohhmmtt(minutes{30}), "12:30 AM");
    // The hour field appears only when there is an hour to show; after that the minutes keep two
    // digits even when they are 00.
    EXPECT_EQ(TimeSpanExtensions::ToTimeString(minutes{7} + seconds{3}), "07:03");
    EXPECT_EQ(TimeSpanExtensions::ToTimeString(hours{1} + seconds{3}), "01:00:03");
}

TEST(DateUtils, Calendar) {
    DateTime a = MakeDate(2024, 3, 9, 10);
    DateTime b = MakeDate(2024, 3, 9, 12);
    EXPECT_EQ(DateUtils::Min(a, b), a);
    EXPECT_EQ(DateUtils::Max(a, b), b);
    // The difference is returned as a date counted from ZeroDate. A negative difference is held at
    // ZeroDate instead of going below it.
    EXPECT_EQ(DateUtils::SubstractPositive(b, a), ZeroDate() + hours{2});
    EXPECT_EQ(DateUtils::SubstractPositive(a, b), ZeroDate());
    // 9 March 2024 is a Saturday.
    EXPECT_EQ(DateUtils::FirstDateOfWeek(a, Monday), MakeDate(2024, 3, 4));
    // A day that already is the week's first day stays where it is, while the Monday week above
    // goes back five days.
    EXPECT_EQ(DateUtils::FirstDateOfWeek(a, Saturday), MakeDate(2024, 3, 9));
    // The last moment of the week, one millisecond before the next Monday; EndOfWeek further down
    // returns a midnight instead.
    EXPECT_EQ(DateUtils::LastDateOfWeek(a, Monday), MakeDate(2024, 3, 10, 23, 59, 59, 999));
    // 1 January of year 1 is a Monday: a Sunday week starts forwards there.
    EXPECT_EQ(DateUtils::FirstDateOfWeek(MakeDate(1, 1, 2), Sunday), MakeDate(1, 1, 7));
    // 6 March is a Wednesday, so the next Saturday is the 9th. Hour, minute and second are cleared
    // but the 40 milliseconds survive.
    EXPECT_EQ(DateUtils::GetTimeForEndWeek(MakeDate(2024, 3, 6, 8, 0, 0, 40)),
              MakeDate(2024, 3, 9, 0, 0, 0, 40));
    // On a Saturday the result is the following Saturday, never the same day.
    EXPECT_EQ(DateUtils::GetTimeForEndWeek(MakeDate(2024, 3, 9, 8)), MakeDate(2024, 3, 16));
    EXPECT_EQ(DateTimeExtensions::StartOfWeek(a, Sunday), MakeDate(2024, 3, 3));
    EXPECT_EQ(DateTimeExtensions::StartOfWeek(a, Saturday), MakeDate(2024, 3, 9));
    // The week from Sunday 3 March ends at midnight of the 10th, which is already the start of the
    // next week.
    EXPECT_EQ(DateTimeExtensions::EndOfWeek(a, Sunday), MakeDate(2024, 3, 10));
}

TEST(MathUtil, SignHexAndDraws) {
    // Zero counts as positive, so the result can be used as a factor without wiping out a value.
    EXPECT_EQ(MathUtil::Sign(0), 1);
    EXPECT_EQ(MathUtil::Sign(-0.1f), -1);
    // 11 · 4096 + 14 · 256 + 14 · 16 + 15 = 48879. Output is in capitals; input may be in small
    // letters.
    EXPECT_EQ(MathUtil::IntToHex(48879), "BEEF");
    EXPECT_EQ(MathUtil::HexToInt("beef"), 48879u);
    EXPECT_THROW(MathUtil::HexToInt("xyz"), std::invalid_argument);
    std::set<int> seen;
    // With 400 draws over three values, the chance of missing one of them is negligible.
    for (int i = 0; i < 400; ++i)
        seen.insert(MathUtil::Random(1, 3));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3})); // max included
}

TEST(MathUtil, ProbabilityTablePicksByRunningTotals) {
    // Weights 0, 3, 0, 1: totals 0, 3, 3, 4; a draw of 0..2 gives 1, 3 gives 3, 4 (the total) gives min.
    std::vector<int> weights{0, 3, 0, 1};
    // The fixed seed repeats the same draws on each run, so the tolerances below do not fail now
    // and then.
    std::mt19937 generator{5};
    std::map<int, int> picks;
    for (int i = 0; i < 5000; ++i)
        ++picks[MathUtil::RandomWithProbabilityTable(generator, weights)];
    // Entry 2 has weight 0 and its total equals the one before it, so no draw can land on it.
    // Entry 0 also has weight 0 but is the fallback for the top draw, hence its share of one in
    // five.
    EXPECT_EQ(picks.count(2), 0u);
    EXPECT_NEAR(picks[1] / 5000.0, 0.6, 0.03);
    EXPECT_NEAR(picks[3] / 5000.0, 0.2, 0.03);
    EXPECT_NEAR(picks[0] / 5000.0, 0.2, 0.03);
    std::map<int, int> ranged;
    for (int i = 0; i < 3000; ++i)
        ++ranged[MathUtil::RandomWithProbabilityTable(generator, weights, 2, 3)];
    // Totals over 2..3: 0, 1; a draw of 0 gives 3, a draw of 1 gives min = 2.
    EXPECT_NEAR(ranged[3] / 3000.0, 0.5, 0.04);
    // The fallback is the lower end of the requested range, so entry 2 gets half the picks here in
    // spite of its weight of 0.
    EXPECT_NEAR(ranged[2] / 3000.0, 0.5, 0.04);
}

TEST(VectorUtils, AnglesProjectionsAndParsing) {
    // The angle is that of the direction from the first point to the second, in degrees
    // anticlockwise from the x axis. It runs up to 360: straight down is 270, not -90.
    EXPECT_NEAR(VectorUtils::Angle({1, 1}, {2, 2}), 45, 1e-4);
    EXPECT_NEAR(VectorUtils::Angle({0, 0}, {0, -1}), 270, 1e-4);
    EXPECT_NEAR(VectorUtils::Angle({0, 0}, {-1, 0}), 180, 1e-4);
    // (3 · 2 + 4 · 0) / (2 · 2) = 1.5, and 1.5 · (2, 0) = (3, 0). The next line has an axis of
    // length zero, which gives a zero vector rather than a division by zero.
    EXPECT_EQ(VectorUtils::Project2({3, 4}, {2, 0}), (Engine::Vector2{3, 0}));
    EXPECT_EQ(VectorUtils::Project2({3, 4}, {0, 0}), (Engine::Vector2{0, 0}));
    EXPECT_EQ(VectorUtils::ParseVector2("(1.5, -2)"), (Engine::Vector2{1.5f, -2}));
    EXPECT_EQ(VectorUtils::ParseVector3("{1,2,3}"), (Engine::Vector3{1, 2, 3}));
    // Too few numbers give a zero vector as a whole; the 1 and 2 that could be read are not kept.
    // Empty text ends the same way.
    EXPECT_EQ(VectorUtils::ParseVector3("(1, 2)"), (Engine::Vector3{}));
    EXPECT_EQ(VectorUtils::ParseVector2(""), (Engine::Vector2{}));
    EXPECT_EQ(VectorExtensions::XYSet({1, 2, 3}, 7, 8), (Engine::Vector3{7, 8, 3}));
    EXPECT_EQ(VectorExtensions::XDeduct({1, 2, 3}, 1), (Engine::Vector3{0, 2, 3}));
}

TEST(ArrayUtils, EditsAndErrors) {
    std::vector<int> a{1, 2, 3, 4, 5};
    EXPECT_EQ(ArrayUtils::SubArray(a, 1, 3), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(ArrayUtils::Reverse(a), (std::vector<int>{5, 4, 3, 2, 1}));
    // Reverse must have left `a` alone, or this copy would begin with 4. RemoveAtCopy leaves it
    // alone too, as the size check shows, whereas RemoveAt edits the vector it is given.
    EXPECT_EQ(ArrayUtils::RemoveAtCopy(a, 0), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(a.size(), 5u);
    ArrayUtils::RemoveAt(a, 4);
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4}));
    const std::vector<int> ordered{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> s1 = ordered, s2 = ordered;
    ArrayUtils::Shuffle(s1, 42u);
    ArrayUtils::Shuffle(s2, 42u);
    EXPECT_EQ(s1, s2); // a seed repeats the order
    EXPECT_NE(s1, ordered);
    // Sorting the shuffled copy must restore the original, which proves that no element was lost
    // or doubled.
    std::sort(s1.begin(), s1.end());
    EXPECT_EQ(s1, ordered);
    struct Opaque {
        int v;
    };
    std::vector<Opaque> o{{2}, {1}};
    EXPECT_EQ(ErrorOf([&] { ArrayUtils::SortBy(o, [](const Opaque& x) { return x; }); }),
              "SortBy - sort by non-comparable type");
    // The same structs sort once the key is an int.
    ArrayUtils::SortBy(o, [](const Opaque& x) { return x.v; });
    EXPECT_EQ(o[0].v, 1);
}

TEST(EnumUtils, ParseAndItsErrorTexts) {
    using Probe::Colour;
    EXPECT_EQ(EnumUtils::Parse<Colour>("gReEn"), Colour::Green);
    // Text holding a number is accepted when that number belongs to a member.
    EXPECT_EQ(EnumUtils::Parse<Colour>("4"), Colour::Blue);
    EXPECT_EQ(ErrorOf([] { EnumUtils::Parse<Colour>(std::nullopt); }), "Value should not be null");
    // 3 would be Red and Green together, but values are not combined as flags.
    EXPECT_EQ(ErrorOf([] { EnumUtils::Parse<Colour>("3"); }),
              "Value '3' is not defined for Enum type 'Probe.Colour'");
    EXPECT_EQ(ErrorOf([] { EnumUtils::Parse<Colour>("Purple"); }),
              "Value 'Purple' is not defined for Enum type 'Probe.Colour'");
    // A type that is not an enum still compiles and is rejected when called.
    EXPECT_EQ(ErrorOf([] { EnumUtils::Parse<int>("1"); }), "Provided type 'int' must be an Enum");
    // The safe form answers an unknown name with an empty optional instead of throwing.
    EXPECT_EQ(EnumUtils::ParseSafe<Colour>("Purple"), std::nullopt);
    EXPECT_EQ(EnumUtils::ParseSafe<Colour>("red"), Colour::Red);
    EXPECT_EQ(EnumUtils::GetValues<Colour>(),
              (std::vector<Colour>{Colour::Red, Colour::Green, Colour::Blue}));
}

// GoogleTest builds a new fixture object for each test, so scene objects are created with the
// world already in place.
class SceneObjectsTest : public ZoltTest::TestWorld {};

TEST_F(SceneObjectsTest, SearchesNamesAndBoxes) {
    using Engine::GameObject;
    GameObject* root = GameObject::Create("Root");
    GameObject* panel = GameObject::Create("Panel", root);
    GameObject* hidden = GameObject::Create("Hidden", root);
    GameObject* deep = GameObject::Create("Title", panel);
    GameObject* hiddenTitle = GameObject::Create("TITLE", hidden);
    GameObject::Create("Subtitle", panel);
    // Only this object is switched off; its child TITLE counts as inactive through it, as the
    // GetActive check below shows.
    hidden->SetActive(false);

    // Title is a grandchild of the root, and this search looks at direct children only.
    EXPECT_EQ(SceneObjectUtils::ChildByName(root, "Title"), nullptr);
    EXPECT_EQ(SceneObjectUtils::RecursiveChildByName(root, "Title"), deep);
    // Case is ignored, so both Title and TITLE match by name. TITLE sits under the inactive branch
    // and is found only when the last argument is true.
    EXPECT_EQ(SceneObjectUtils::RecursiveChildsByName(root, "title").size(), 1u);
    EXPECT_EQ(SceneObjectUtils::RecursiveChildsByName(root, "title", true),
              (std::vector<GameObject*>{deep, hiddenTitle}));
    // Title and Subtitle both contain the text; TITLE is left out with its inactive parent.
    EXPECT_EQ(SceneObjectUtils::RecursiveChildsContainsName(root, "title").size(), 2u);
    // Each step is the name with its sibling index, joined by dots from the root down. The root's
    // own index is asked for, as it depends on what else the world holds.
    EXPECT_EQ(SceneObjectUtils::FullNameByTransform(deep),
              "Root_(" + std::to_string(root->SiblingIndex()) + ").Panel_(0).Title_(0)");
    // Besides returning the sorted list, the call reorders the children themselves, so Hidden is
    // now the first child.
    auto sorted = SceneObjectUtils::SortChildByNames(root);
    EXPECT_EQ(sorted, (std::vector<GameObject*>{hidden, panel}));
    EXPECT_EQ(root->Child(0), hidden);
    EXPECT_FALSE(SceneObjectsExtentions::GetActive(hiddenTitle));
    EXPECT_TRUE(SceneObjectsExtentions::GetActive(deep));

    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->AddComponent<Engine::BoxCollider>()->SetSize({2, 2, 1});
    b->AddComponent<Engine::BoxCollider>()->SetSize({2, 2, 1});
    // Box A spans -1 to 1 and B now spans 0.5 to 2.5 on x and y, so they overlap by 0.5.
    b->GetTransform().SetPosition({1.5f, 1.5f, 40});
    EXPECT_TRUE(SceneObjectsExtentions::IntersectBox(a, b)); // z plays no part
    // Scaling shrinks B to 0.8 across, from 1.1 to 1.9, which clears A's edge at 1.
    b->GetTransform().SetLocalScale({0.4f, 0.4f, 1});
    EXPECT_FALSE(SceneObjectsExtentions::IntersectBox(a, b));
}

} // namespace
