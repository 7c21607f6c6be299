/*
 * Drives a combo box by simulated pointer clicks and checks what its controller, model and view
 * report. The fixture builds a canvas, MakeBox puts a box at a fixed spot and records its picks
 * and openings, and Open clicks that spot and waits for the list to unroll. The entry positions
 * that tests click follow from that spot. Entries exist only while the list is open, so tests
 * collect them anew after an opening.
 */
#include "support/RenderTest.h"

#include "ui/ComboBoxController.h"
#include "ui/ComboBoxItem.h"
#include "ui/ComboBoxLayout.h"
#include "ui/ComboBoxStates.h"
#include "ui/FrameworkTemplates.h"
#include "ui/UIPopUpGlass.h"

#include "engine/World.h"
#include "engine/render/Button.h"
#include "engine/render/Image.h"
#include "engine/render/InputDriver.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SystemColors.h"
#include "engine/render/Text.h"

#include <filesystem>

using namespace Quarnix::UI::ComboBox;
using Engine::InputDriver;
using Engine::Vector2;

namespace {

// Registered with the model by raw pointer, so it must be taken off again before it goes out of
// scope.
struct CountChanges : Quarnix::Core::IObserver {
    void OnObjectChanged(Quarnix::Core::Observable&) override { ++changes; }
    int changes = 0;
};

class ComboBoxTest : public ZoltTest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Quarnix::UI::RegisterFrameworkTemplates();
        canvas = MakeCanvas("Canvas");
    }
    /// A box 320 × 56 with its middle at (640, 500): its list's first entry sits at y 438, then
    /// one every 56 units down.
    ComboBoxController* MakeBox(std::vector<std::string> items, int current) {
        ComboBoxController* box = MakeComboBox(canvas, "Duration", {640, 500}, {320, 56});
        box->CreateList<ComboBoxItem>(std::move(items), current);
        // The list is built before the handlers are attached, so picks and opens hold only what
        // happens afterwards. Both keep adding up when one test makes several boxes.
        box->ChangedItem.Add([this](int index) { picks.push_back(index); });
        box->ItemSelected.Add([this] { ++opens; });
        Step(2);
        return box;
    }
    void Open() {
        InputDriver::Click({640, 500});
        Step(30); // the list has unrolled
    }
    std::string MainLabel(ComboBoxController* box) { return box->View.MainItemInList->Label(); }
    /// The list entries alive, with their labels and the middle of each.
    std::vector<std::pair<std::string, Vector2>> Entries() {
        std::vector<std::pair<std::string, Vector2>> out;
        for (ComboBoxItem* item : Engine::FindObjectsOfType<ComboBoxItem>(false)) {
            // The closed box shows its choice in an item of the same type named Main, which is not
            // a list entry.
            if (item->GetGameObject().Name() == "Main") continue;
            out.emplace_back(
                item->Label(),
                item->GetGameObject().GetComponent<Engine::RectTransform>()->CanvasRect().Center());
        }
        return out;
    }
    float ListHeight(ComboBoxController* box) {
        return box->View.ImgBackground->GetRectTransform()->SizeDelta.y;
    }

    Engine::GameObject* canvas = nullptr;
    std::vector<int> picks;
    int opens = 0;
};

TEST_F(ComboBoxTest, OpensPicksAndCloses) {
    ComboBoxController* box = MakeBox({"Three minutes", "Five minutes", "Eight minutes"}, 1);
    CountChanges observer;
    box->Model->AddObserver(&observer);
    EXPECT_EQ(MainLabel(box), "Five minutes");
    EXPECT_FALSE(box->IsOpened());
    EXPECT_FALSE(box->View.ImgBackground->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Entries().empty());

    Open();
    EXPECT_TRUE(box->IsOpened());
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(box->View.OpenedComboboxDecorElement->ActiveSelf());
    EXPECT_FALSE(box->View.ClosedComboboxDecorElement->ActiveSelf());
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    const char* labels[] = {"Three minutes", "Five minutes", "Eight minutes"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i].first, labels[i]);
        // The entries come in the order of the items, at y 438, 382 and 326.
        EXPECT_NEAR(entries[i].second.y, 438 - 56 * i, 0.5) << labels[i];
        EXPECT_NEAR(entries[i].second.x, 640, 0.5) << labels[i];
    }
    // Three entries of 56 units; the steps in Open have to pass first, as the list unrolls over
    // several frames.
    EXPECT_FLOAT_EQ(ListHeight(box), 168);

    // 326 is 438 - 2 * 56, the middle of the third entry, index 2.
    InputDriver::Click({640, 326});
    Step(2);
    EXPECT_EQ(picks, std::vector<int>{2});
    EXPECT_FALSE(box->IsOpened());
    EXPECT_EQ(box->CurrentItemIndex(), 2);
    // The observer joined after the list was built, so the pick alone accounts for the one change.
    EXPECT_EQ(observer.changes, 1);
    EXPECT_EQ(MainLabel(box), "Eight minutes");
    EXPECT_TRUE(Entries().empty()) << "the entries are destroyed when the list closes";
    // A glass left behind would swallow the next click on the screen.
    EXPECT_TRUE(Engine::FindObjectsOfType<Quarnix::UI::UIPopUpGlass>(true).empty());
    EXPECT_FALSE(box->View.ImgBackground->GetGameObject().ActiveSelf());
    EXPECT_TRUE(box->View.ClosedComboboxDecorElement->ActiveSelf());
    box->Model->RemoveObserver(&observer);
}

TEST_F(ComboBoxTest, TheOpenListOutlinesTheCurrentChoiceOnly) {
    ComboBoxController* box = MakeBox({"A", "B", "C"}, 1);
    auto outlined = [] {
        std::vector<std::string> out;
        for (ComboBoxItem* item : Engine::FindObjectsOfType<ComboBoxItem>(false)) {
            if (item->GetGameObject().Name() == "Main") continue;
            const auto* image = item->GetGameObject().GetComponent<Engine::Image>();
            // Width and colour must both match, so an outline in another colour does not count as
            // the mark.
            if (image->OutlineWidth > 0 && image->OutlineColor == Engine::SystemColors::Current().Accent)
                out.push_back(item->Label());
        }
        return out;
    };
    Open();
    EXPECT_EQ(outlined(), std::vector<std::string>{"B"});
    InputDriver::Click({640, 326}); // "C"
    Step(2);
    ASSERT_EQ(box->CurrentItemIndex(), 2);
    // Closing destroyed the first set of entries, so this opening has to outline new ones from the
    // stored choice.
    Open();
    EXPECT_EQ(outlined(), std::vector<std::string>{"C"});
}

TEST_F(ComboBoxTest, AClickOutsideClosesWithoutAPick) {
    Engine::GameObject* under = MakeImage(canvas, "Under", {200, 150}, {200, 100});
    int underClicks = 0;
    under->AddComponent<Engine::Button>()->OnClick.AddListener([&] { ++underClicks; });
    // Puts the button behind its siblings, so the glass of the open list lies in front of it.
    under->SetAsFirstSibling();
    ComboBoxController* box = MakeBox({"A", "B"}, 0);
    Open();
    ASSERT_TRUE(box->IsOpened());
    InputDriver::Click({200, 150});
    Step(2);
    EXPECT_FALSE(box->IsOpened());
    EXPECT_TRUE(picks.empty());
    EXPECT_EQ(box->CurrentItemIndex(), 0);
    EXPECT_EQ(underClicks, 0) << "the glass takes the click";
    EXPECT_TRUE(Entries().empty());
    // The same click once more: it proves that the button was reachable and only the open list
    // held it back.
    InputDriver::Click({200, 150});
    Step();
    EXPECT_EQ(underClicks, 1) << "closed, the screen is reachable again";
}

TEST_F(ComboBoxTest, PickingTheCurrentItemStillReports) {
    ComboBoxController* box = MakeBox({"A", "B", "C"}, 1);
    Open();
    InputDriver::Click({640, 382}); // the entry of "B"
    Step(2);
    Open();
    InputDriver::Click({640, 500}); // the box itself picks the current item
    Step(2);
    EXPECT_EQ(picks, (std::vector<int>{1, 1}));
    EXPECT_FALSE(box->IsOpened());
    // The click on the box that closed the list does not count as an opening.
    EXPECT_EQ(opens, 2);
}

TEST_F(ComboBoxTest, TheListIsAtMostItsLongestAndScrolls) {
    // Built without MakeBox so that the spacing can be set before CreateList runs.
    ComboBoxController* box = MakeComboBox(canvas, "Box", {640, 600}, {320, 56});
    box->View.DistanceBetweenItems = 120; // the control's own spacing
    std::vector<std::string> items;
    for (int i = 0; i < 10; ++i)
        items.push_back("Item " + std::to_string(i));
    box->CreateList<ComboBoxItem>(items, 0);
    Step(2);
    InputDriver::Click({640, 600});
    Step(60);
    // Ten items at 120 make 1200, over the limit of 400: the panel stops there while the scroll
    // content keeps its full length.
    EXPECT_FLOAT_EQ(ListHeight(box), 400) << "not 1200";
    EXPECT_FLOAT_EQ(box->View.ScrollContentLength->SizeDelta.y, 1200);
}

TEST_F(ComboBoxTest, AnIndexOutsideTheItemsShowsTheNearest) {
    struct Case {
        int index;
        const char* label;
    };
    // With three items the index is held to 0 to 2, so -3 becomes 0 and 9 becomes 2.
    for (Case c : {Case{-3, "A"}, Case{0, "A"}, Case{2, "C"}, Case{9, "C"}}) {
        ComboBoxController* box = MakeBox({"A", "B", "C"}, c.index);
        EXPECT_EQ(MainLabel(box), c.label) << c.index;
        Engine::World::Current().Destroy(&box->GetGameObject(), 0);
        Step();
    }
}

TEST_F(ComboBoxTest, ANonInteractableBoxGreysAndStaysShut) {
    ComboBoxController* box = MakeBox({"A", "B"}, 0);
    box->Interactable(false);
    EXPECT_FALSE(box->Interactable());
    EXPECT_EQ(box->View.MainItemInList->_labelText->GetColor(), Engine::Color::FromRgb(0x9b9b9b));
    Open();
    EXPECT_FALSE(box->IsOpened());
    box->Interactable(true);
    EXPECT_EQ(box->View.MainItemInList->_labelText->GetColor(), Engine::Color::White());
    // Opening now shows that the flag kept the list shut before, not a misplaced click.
    Open();
    EXPECT_TRUE(box->IsOpened());
}

TEST_F(ComboBoxTest, ScreenshotOfTheOpenList) {
    // Gives the screen a known colour for the probe below the list to meet.
    canvas->AddComponent<Engine::Image>()->SetColor(Engine::SystemColors::Current().Background);
    MakeBox({"Three minutes", "Five minutes", "Eight minutes", "Ten minutes"}, 1);
    Open();
    std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "zolt-combo-box-open.png";
    std::string error;
    ASSERT_TRUE(display->SaveScreenshot(file, error)) << error;
    std::cout << "screenshot: " << file.string() << "\n";
    // The entries' green inside the list panel, the panel's darker green between two entries.
    auto near = [](Engine::Color a, Engine::Color b) {
        return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
    };
    // At x 500 the probes are 20 units inside the left edge of the box, which spans 480 to 800.
    EXPECT_TRUE(near(FramePixel({500, 438}), Engine::SystemColors::Current().Base));
    EXPECT_TRUE(near(FramePixel({500, 270}), Engine::SystemColors::Current().Base)) << "the fourth entry";
    EXPECT_TRUE(near(FramePixel({500, 410}), Engine::SystemColors::Current().Dark))
        << "between the first two";
    // Four rows of 56 from a top of 466 end at 242, so y 200 is outside the panel.
    EXPECT_TRUE(near(FramePixel({500, 200}), Engine::SystemColors::Current().Background)) << "below the list";
}

} // namespace
