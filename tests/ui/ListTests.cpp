/*
 * Tests three controls that show part of a larger content: a list that reuses a small pool of
 * rows, a navigator that scrolls by whole pages, and tabs that show one view. The list asks its
 * controller, here NumberRows, for the row of an index, and the controller takes a used row from
 * the list or makes one; counting the made rows shows whether reuse works. The list scrolls by
 * pages too, one row to a page. Tests give input or call a move, step frames until the movement
 * ends, then compare positions in layout units, where y grows upwards.
 */
#include "support/RenderTest.h"

#include "ui/ControlsLayout.h"
#include "ui/QxList.h"
#include "ui/ScrollRectPageNavigator.h"
#include "ui/TabNavigator.h"

#include "engine/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/InputDriver.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Sdl.h"
#include "engine/render/Text.h"

#include <filesystem>
#include <set>

using namespace Quarnix::UI::Controls;
using Engine::InputDriver;
using Engine::Vector2;

namespace {

/// Rows are texts "Row <index>" on a background; counts the rows it had to make.
class NumberRows : public IQxListController {
public:
    explicit NumberRows(int count) : count(count) {}

    // A reused row still carries the text and colour of its former index, so those two are set on
    // every call, while the parts that do not depend on the index are set once, when the row is
    // made.
    Engine::Component* GetListRow(QxList& list, int rowIndex) override {
        // Null means that the list has no spare row. The cast holds because this method hands out
        // nothing but Text components.
        auto* text = static_cast<Engine::Text*>(list.DequeueRow());
        if (!text) {
            ++made;
            Engine::GameObject* row = MakeListRow(list, "Row");
            row->AddComponent<Engine::Image>()->CornerRadius = 8;
            text = row->AddComponent<Engine::Text>();
            text->FontSize = 24;
        }
        text->GetGameObject().GetComponent<Engine::Image>()->SetColor(
            rowIndex % 2 ? Engine::Color::FromRgb(0x1f5f3a) : Engine::Color::FromRgb(0x174a2d));
        text->SetText("Row " + std::to_string(rowIndex));
        return text;
    }
    float GetListRowHeight(QxList&) override { return 60; }
    int GetListRowCount() override { return count; }

    // Tests change this directly and then call InvalidateData so that the list takes up the new
    // count.
    int count;
    int made = 0;
};

class ListTest : public ZoltTest::RenderTest {
protected:
    /// A list of 5 rows on screen (300 high) with its top edge at y 600 of the layout.
    QxList* MakeRowsList(NumberRows& rows) {
        QxList* list = MakeList(MakeCanvas("Canvas"), "List", {640, 450}, {500, 300}, 5);
        list->ListController(&rows);
        list->InvalidateData();
        Step(2);
        return list;
    }
    /// The shown rows that overlap the list's area, top first: their texts and top edges.
    std::vector<std::pair<std::string, float>> RowsInView(QxList& list) {
        Engine::Rect view = list.GetGameObject().GetComponent<Engine::RectTransform>()->CanvasRect();
        std::vector<std::pair<std::string, float>> seen;
        for (Engine::Component* row : list.RowList()) {
            if (!row->GetGameObject().ActiveInHierarchy()) continue;
            Engine::Rect r = row->GetGameObject().GetComponent<Engine::RectTransform>()->CanvasRect();
            // Touching edges do not count as overlap. With the area at y 300 to 600 and row 0 at
            // the top, row 5 spans 240 to 300 and is left out.
            if (r.YMax() <= view.Y || r.Y >= view.YMax()) continue;
            seen.emplace_back(static_cast<Engine::Text*>(row)->GetText(), r.YMax());
        }
        // Rows are reused, so their order in the pool says nothing about their place; the top edge
        // decides, highest first.
        std::sort(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second > b.second; });
        return seen;
    }
    // Tops are compared exactly as floats, which works because the tests stop at whole numbers;
    // Expected(200, 6, 625) gives 625, 565, 505, 445, 385 and 325.
    std::vector<std::pair<std::string, float>> Expected(int firstRow, int rows, float firstTop) {
        std::vector<std::pair<std::string, float>> out;
        for (int i = 0; i < rows; ++i)
            out.emplace_back("Row " + std::to_string(firstRow + i), firstTop - 60.0f * i);
        return out;
    }
    // A set of pointers, so two equal results mean the very same row objects, whatever their
    // order.
    std::set<Engine::Component*> Rows(QxList& list) {
        auto rows = list.RowList();
        return {rows.begin(), rows.end()};
    }
};

TEST_F(ListTest, AThousandRowsMakeOnlyAScreenfulAndShowTheRightOnesAfterAScroll) {
    NumberRows rows(1000);
    QxList* list = MakeRowsList(rows);
    // Five rows on screen and two spare.
    EXPECT_EQ(list->PoolSize(), 7);
    EXPECT_EQ(rows.made, 7);
    EXPECT_EQ(RowsInView(*list), Expected(0, 5, 600));
    std::set<Engine::Component*> pool = Rows(*list);

    list->Scroll()->MoveToPage(500, false);
    Step();
    EXPECT_EQ(list->CurrentPage(), 500);
    EXPECT_EQ(RowsInView(*list), Expected(500, 5, 600));
    EXPECT_EQ(rows.made, 7) << "rows are refilled, not made again";
    EXPECT_EQ(Rows(*list), pool);

    // The last page shows the last row at the top and nothing below it.
    list->Scroll()->MoveToPage(5000, false);
    Step();
    // 5000 is held to the last index of 1000 rows.
    EXPECT_EQ(list->Scroll()->PageNumber(), 999);
    EXPECT_EQ(RowsInView(*list), Expected(999, 1, 600));
    EXPECT_EQ(Rows(*list), pool);
}

TEST_F(ListTest, ADragScrollsTheRowsAndSnapsToARow) {
    NumberRows rows(1000);
    QxList* list = MakeRowsList(rows);
    list->Scroll()->MoveToPage(200, false);
    Step();
    // Held 25 units up: half-way rows at both edges, every one of them there.
    InputDriver::PointerDown({640, 450});
    Step();
    InputDriver::PointerMove({640, 475});
    Step();
    EXPECT_EQ(list->Scroll()->PageNumber(), 200);
    // Row 200 has its top 25 above the area and row 205 reaches from 265 to 325, so six rows
    // overlap it.
    EXPECT_EQ(RowsInView(*list), Expected(200, 6, 625));
    // 40 units up in all: 5 sensitivity lengths of 7.5 (cut towards zero), so 5 rows on.
    InputDriver::PointerMove({640, 490});
    Step();
    // 40 units of a 60 unit row is past halfway, which the 25 before was not.
    EXPECT_EQ(list->Scroll()->PageNumber(), 201) << "the page follows the drag";
    InputDriver::PointerUp({640, 490});
    Step(60);
    EXPECT_FALSE(list->Scroll()->IsMoving());
    // The release counts sensitivity lengths, not rows passed: 60 / 8 = 7.5 and 40 / 7.5 = 5.33,
    // cut to 5, so 200 + 5.
    EXPECT_EQ(list->Scroll()->PageNumber(), 205);
    EXPECT_FLOAT_EQ(list->Scroll()->ScrollPosition(), 205 * 60);
    EXPECT_EQ(RowsInView(*list), Expected(205, 5, 600));
    EXPECT_EQ(rows.made, 7);
}

TEST_F(ListTest, TheWheelTurnsARowPerNotch) {
    NumberRows rows(1000);
    QxList* list = MakeRowsList(rows);
    InputDriver::PointerMove({640, 450});
    // A negative notch goes forward: three forward and one back leave row 2.
    for (float notches : {-1.0f, -1.0f, -1.0f, 1.0f}) {
        InputDriver::Scroll(notches);
        Step();
    }
    Step(60);
    EXPECT_EQ(list->Scroll()->PageNumber(), 2);
    EXPECT_EQ(RowsInView(*list), Expected(2, 5, 600)) << "on a row, not between two";
}

TEST_F(ListTest, PoolSizeFollowsTheData) {
    NumberRows rows(2);
    QxList* list = MakeList(MakeCanvas("Canvas"), "List", {640, 450}, {500, 300}, 3);
    list->ListController(&rows);
    list->InvalidateData();
    Step(2);
    EXPECT_EQ(list->PoolSize(), 2) << "two rows with three on screen keep a pool of two";
    EXPECT_EQ(rows.made, 2);

    rows.count = 1000;
    list->InvalidateData();
    Step();
    // Three on screen plus two spare, now that the data has enough rows. Two of the five were made
    // earlier, so the count of made rows also ends at 5.
    EXPECT_EQ(list->PoolSize(), 5);
    EXPECT_EQ(rows.made, 5);

    rows.count = 1; // the surplus rows go
    list->InvalidateData();
    Step();
    EXPECT_EQ(list->RowList().size(), 1u);
    EXPECT_EQ(RowsInView(*list), Expected(0, 1, 600));

    rows.count = 0; // an empty list has no rows at all
    list->InvalidateData();
    Step();
    EXPECT_TRUE(list->RowList().empty());
    EXPECT_EQ(list->Scroll()->PageNumber(), 0);
}

TEST_F(ListTest, AListWithoutControllerSaysSo) {
    ZoltTest::EnableAllLogChannels();
    // No controller is set, so the redraw below has nothing to ask for rows and must log that.
    QxList* list = MakeList(MakeCanvas("Canvas"), "List", {640, 450}, {500, 300}, 3);
    Step();
    list->Redraw();
    Step();
    EXPECT_TRUE(Logged("Controller for list does not assigned"));
}

class PagerTest : public ZoltTest::RenderTest {
protected:
    /// Five pages of 400 side by side in a 400 × 300 area whose left edge is at x 440.
    ScrollRectPageNavigator* MakePager() {
        ScrollRectPageNavigator* pager = MakePagedScrollArea(MakeCanvas("Canvas"), "Pager", {640, 360},
                                                             {400, 300}, NavigationType::Horizontal);
        pager->PageSize(400);
        pager->TotalPages(5);
        for (int i = 0; i < 5; ++i) {
            Engine::GameObject* page = MakePage(*pager, "Page" + std::to_string(i));
            page->AddComponent<Engine::Image>()->SetColor(Engine::Color{0.1f * i, 0.5f, 0.2f, 1});
            pager->AddPageObjectToScoll(i, page);
            pages.push_back(page);
        }
        pager->Changed.Add([this](ScrollRectPageNavigator& p) { changes.push_back(p.PageNumber()); });
        Step();
        return pager;
    }
    float PageLeft(int page) { return pages[page]->GetComponent<Engine::RectTransform>()->CanvasRect().X; }
    // Each pointer event gets a frame of its own, and 60 more let the snap finish, so the next
    // drag starts from rest.
    void Drag(float dx) {
        InputDriver::PointerDown({640, 360});
        Step();
        InputDriver::PointerMove({640 + dx, 360});
        Step();
        InputDriver::PointerUp({640 + dx, 360});
        Step(60);
    }
    std::vector<Engine::GameObject*> pages;
    std::vector<int> changes;
};

TEST_F(PagerTest, DragsSnapToPages) {
    ScrollRectPageNavigator* pager = MakePager();
    EXPECT_FLOAT_EQ(PageLeft(0), 440);
    struct Case {
        float dx;
        int page;
    };
    // A page turns per 50 units (400 / 8) of drag, fractions cut; dragging left goes forward.
    for (Case c : {Case{-30, 0}, Case{-120, 2}, Case{70, 1}, Case{-2000, 4}, Case{49, 4}, Case{3000, 0}}) {
        // The page carries over from case to case: -30 / 50 turns none, -120 / 50 = 2.4 turns 2
        // on, 70 / 50 = 1.4 turns 1 back, and -2000 and 3000 stop at the end pages 4 and 0.
        Drag(c.dx);
        EXPECT_EQ(pager->PageNumber(), c.page) << "drag " << c.dx;
        // The horizontal position falls as pages advance, so page 2 is at -800; a vertical pager
        // counts upwards from 0 instead.
        EXPECT_FLOAT_EQ(pager->ScrollPosition(), -400.0f * c.page) << "drag " << c.dx;
        EXPECT_FLOAT_EQ(PageLeft(c.page), 440) << "drag " << c.dx;
    }
}

TEST_F(PagerTest, MovesToClampedPagesAndSaysSo) {
    ScrollRectPageNavigator* pager = MakePager();
    // The handler is already attached when MakePager steps its first frame, so anything reported
    // there is dropped.
    changes.clear();
    pager->MoveToPage(9, false);
    EXPECT_EQ(pager->PageNumber(), 4);
    EXPECT_EQ(changes, std::vector<int>{4});
    pager->MoveToPage(4, false); // the same page still reports
    // An animated move reports its target page at once, before a frame has passed; the position
    // follows during the steps.
    pager->MoveToPage(-3, true);
    EXPECT_EQ(changes, (std::vector<int>{4, 4, 0}));
    Step(2);
    EXPECT_TRUE(pager->IsMoving());
    EXPECT_LT(pager->ScrollPosition(), 0) << "on its way";
    Step(60);
    EXPECT_FLOAT_EQ(pager->ScrollPosition(), 0);
}

TEST_F(PagerTest, ArrowKeysTurnPages) {
    ScrollRectPageNavigator* pager = MakePager();
    InputDriver::Key(SDLK_RIGHT);
    Step();
    InputDriver::Key(SDLK_RIGHT);
    Step(60);
    EXPECT_EQ(pager->PageNumber(), 2);
    EXPECT_FLOAT_EQ(PageLeft(2), 440);
    InputDriver::Key(SDLK_LEFT);
    InputDriver::Key(SDLK_DOWN); // not this pager's axis
    Step(60);
    EXPECT_EQ(pager->PageNumber(), 1);
}

TEST_F(PagerTest, StartsOnItsStartingPage) {
    ScrollRectPageNavigator* pager =
        MakePagedScrollArea(MakeCanvas("Canvas"), "Pager", {640, 360}, {400, 300}, NavigationType::Vertical);
    // Set before the first Step, after which the pager is expected on that page: 3 pages of 100
    // give position 300, and the sensitivity is 100 / 8 = 12.5.
    pager->_startingPage = 3;
    pager->PageSize(100);
    pager->TotalPages(10);
    Step();
    EXPECT_EQ(pager->PageNumber(), 3);
    EXPECT_FLOAT_EQ(pager->ScrollPosition(), 300);
    EXPECT_FLOAT_EQ(pager->PageNavigatorSensitivity(), 12.5f);
}

class TabsTest : public ZoltTest::RenderTest {};

// An empty component that gives the third view a type of its own to be found by.
struct Marker : Engine::Component {};

TEST_F(TabsTest, ShowsOneViewAtATime) {
    Engine::GameObject* canvas = MakeCanvas("Canvas");
    auto* tabs = canvas->AddComponent<TabNavigator>();
    std::vector<Engine::GameObject*> views;
    for (int i = 0; i < 3; ++i) {
        views.push_back(MakeImage(canvas, "View" + std::to_string(i), {640, 360}, {300, 300}));
        // A view is registered by one of its components, but it is the component's object that is
        // switched on and off.
        tabs->_views.emplace_back(views.back()->GetComponent<Engine::Image>());
    }
    Marker* marker = views[2]->AddComponent<Marker>();
    int changed = 0;
    tabs->Changed.Add([&](TabNavigator&) { ++changed; });
    Step();
    auto shown = [&] {
        std::vector<bool> out;
        for (auto* v : views)
            out.push_back(v->ActiveSelf());
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    struct Case {
        int select, selected;
    };
    // Indexes out of range go to the nearest view: 7 to 2 and -4 to 0. The last case selects what
    // is already shown and raises no Changed, hence 3 reports from 4 calls; the pager, in
    // contrast, does report a repeated page.
    for (Case c : {Case{1, 1}, Case{7, 2}, Case{-4, 0}, Case{0, 0}}) {
        tabs->SelecedIndex(c.select);
        EXPECT_EQ(tabs->SelecedIndex(), c.selected) << c.select;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(views[i]->ActiveSelf(), i == c.selected) << c.select;
    }
    EXPECT_EQ(changed, 3);
    tabs->SelectView(marker);
    EXPECT_EQ(tabs->SelecedIndex(), 2);
    EXPECT_EQ(tabs->GetView<Marker>(), marker);
    // The result keeps one place per view, null where the view lacks the component, so its indexes
    // match the tab indexes.
    EXPECT_EQ(tabs->GetViews<Marker>(), (std::vector<Marker*>{nullptr, nullptr, marker}));
    tabs->SelectView(canvas->GetComponent<Engine::Canvas>()); // not a view
    EXPECT_EQ(tabs->SelecedIndex(), 2);
}

TEST_F(ListTest, ScreenshotOfALongList) {
    NumberRows rows(1000);
    MakeCanvas("Back")->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgb(0x0b2a18));
    QxList* list = MakeList(MakeCanvas("Canvas", 1), "List", {640, 400}, {520, 600}, 10);
    list->ListController(&rows);
    list->InvalidateData();
    Step(2);
    list->Scroll()->MoveToPage(490, true);
    Step(60);
    std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "zolt-long-list.png";
    std::string error;
    ASSERT_TRUE(display->SaveScreenshot(file, error)) << error;
    std::cout << "screenshot: " << file.string() << "\n";
    // Alternating row backgrounds down the list's middle, inside the list's area only.
    Engine::Color even = Engine::Color::FromRgb(0x174a2d), odd = Engine::Color::FromRgb(0x1f5f3a);
    auto near = [](Engine::Color a, Engine::Color b) {
        return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
    };
    // The area spans y 100 to 700 and shows ten rows of 60, so 30 below the top is the middle of
    // row 490 and 30 above the bottom that of row 499.
    EXPECT_TRUE(near(FramePixel({400, 700 - 30}), even)) << "row 490 at the top";
    EXPECT_TRUE(near(FramePixel({400, 700 - 90}), odd)) << "row 491 below it";
    EXPECT_TRUE(near(FramePixel({400, 100 + 30}), odd)) << "row 499 at the bottom";
    // Row 500 would fill y 40 to 100 if it were drawn past the edge, and y 80 lies within that.
    EXPECT_FALSE(near(FramePixel({400, 100 - 20}), even) || near(FramePixel({400, 100 - 20}), odd))
        << "clipped below the list";
}

} // namespace
