/*
 * Tests the text widgets that adapt to the chosen language: font size by language, Hebrew turned
 * into visual order and wrapped, and long texts shrunk or cut to fit their box. Some tests read
 * the converted string back and measure it with the font cache. Others draw a frame and look for
 * the bounds of the bright pixels. The language is set on a shared controller, and the tests
 * choose it before they set the text that depends on it.
 */
#include "app/LocalisationController.h"
#include "app/LocalisedText.h"
#include "app/LocalisedTextWithRTLSupport.h"

#include "engine/Application.h"
#include "engine/render/FontCache.h"
#include "engine/render/RenderSystem.h"

#include "support/RenderTest.h"
#include "support/TempFolder.h"

#include "TextLines.h"

#include <string>
#include <vector>

namespace ZoltTest {

using Gorvane::Components::LocalisedTextWithRTLSupport;
using Quarnix::Localisation::LocalisationController;
using Quarnix::Localisation::LocalisationLanguageType;
using Quarnix::Localisation::LocalisedText::LocalisedText;
using Quarnix::Localisation::LocalisedText::SizeKeyValuePair;
using Quarnix::Localisation::LocalisedText::SizeMap;

class LocalisedTextTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Engine::Application::SetPersistentDataPath(dir / "Data");
        canvas = MakeCanvas("Canvas");
        // A dark camera background, so drawn text stands out.
        Step();
    }
    void TearDown() override {
        // The render world goes down first, while the data path it ran with is still set.
        RenderTest::TearDown();
        Engine::Application::SetPersistentDataPath({});
    }
    static void Choose(LocalisationLanguageType language) {
        // The choice lives in the controller singleton, not in a widget, so it holds for widgets
        // made later too.
        LocalisationController::Instance()->GetLocalisationData().LanguageType = language;
    }
    // The usual centre {640, 360} is the middle of the 1280 by 720 frame, so a box reaches half
    // its width to either side of x = 640. The default font size of 24 is the one the width checks
    // below measure with.
    template <class T> T* Widget(Engine::Vector2 center, Engine::Vector2 size, float fontSize = 24) {
        auto* t = MakeRect(canvas, "Text", center, size)->AddComponent<T>();
        t->FontSize = fontSize;
        return t;
    }
    // The render system's own cache, so the tests measure with the fonts used for drawing.
    Engine::FontCache& Fonts() { return Engine::RenderSystem::Current()->Resources().Fonts; }

    TempFolder dir;
    Engine::GameObject* canvas = nullptr;
};

TEST_F(LocalisedTextTest, FontSizeFollowsTheSizeMapOfTheChosenLanguage) {
    struct Case {
        const char* Name;
        SizeMap Map;
        LocalisationLanguageType Language;
        float Expected;
    };
    // A map is a default size followed by pairs of size and language. The widget starts at 30, so
    // a result of 30 means that the map was ignored, even where its default is 12.
    const Case cases[] = {
        {"an empty map keeps the size", {}, LocalisationLanguageType::German, 30},
        {"an empty map keeps it in Hebrew too", {12, {}}, LocalisationLanguageType::Hebrew, 30},
        {"a listed language takes its size",
         {20, {{18, LocalisationLanguageType::German}}},
         LocalisationLanguageType::German,
         18},
        {"a language not listed takes the default",
         {20, {{18, LocalisationLanguageType::German}}},
         LocalisationLanguageType::French,
         20},
        {"the first pair of a language wins",
         {20, {{15, LocalisationLanguageType::Spanish}, {40, LocalisationLanguageType::Spanish}}},
         LocalisationLanguageType::Spanish,
         15},
    };
    for (const Case& c : cases) {
        Choose(c.Language);
        auto* text = Widget<LocalisedText>({640, 360}, {400, 60}, 30);
        // Set before the text, so the size is known by the time the text is laid out.
        text->SetSizeMap(c.Map);
        text->SetText("PLAY");
        EXPECT_EQ(text->FontSize, c.Expected) << c.Name;
        EXPECT_EQ(text->GetText(), "PLAY") << c.Name;
    }
}

TEST_F(LocalisedTextTest, OnlyHebrewIsConverted) {
    auto* text = Widget<LocalisedTextWithRTLSupport>({640, 360}, {600, 60});
    Choose(LocalisationLanguageType::Spanish);
    text->SetText("¡Buena jugada! 2 goles");
    EXPECT_EQ(text->GetText(), "¡Buena jugada! 2 goles");
    EXPECT_FALSE(text->IsConverted());
    Choose(LocalisationLanguageType::Hebrew);
    text->SetText("מהלך יפה!");
    // The whole line is turned round into the order it is drawn from the left, so the closing mark
    // comes first.
    EXPECT_EQ(text->GetText(), "!הפי ךלהמ");
    // The source keeps the reading order, apart from the converted string that GetText returns.
    EXPECT_EQ(text->SourceText(), "מהלך יפה!");
    EXPECT_TRUE(text->IsConverted());
    text->SetText("");
    EXPECT_EQ(text->GetText(), "");
    // Texts with no Hebrew letter stay as they are: an arrow glyph would turn round otherwise.
    for (const char* plain : {"\u276E", "(1)", "3 Min"}) {
        text->SetText(plain);
        EXPECT_EQ(text->GetText(), plain);
        EXPECT_FALSE(text->IsConverted()) << plain;
    }
}

TEST_F(LocalisedTextTest, HebrewSizeMapAppliesBeforeTheTextIsWrapped) {
    Choose(LocalisationLanguageType::Hebrew);
    auto* text = Widget<LocalisedTextWithRTLSupport>({640, 360}, {360, 200}, 40);
    // The default equals the widget's own 40, so only the Hebrew entry can account for the 20
    // expected below.
    text->SetSizeMap({40, {{20, LocalisationLanguageType::Hebrew}}});
    text->SetText("האם אתה בטוח שברצונך לצאת");
    EXPECT_EQ(text->FontSize, 20);
    // At 20 pixels the sentence fits on one line of 360; at 40 it would not.
    ASSERT_LE(Fonts().LineWidth("האם אתה בטוח שברצונך לצאת", 20, false), 360);
    ASSERT_GT(Fonts().LineWidth("האם אתה בטוח שברצונך לצאת", 40, false), 360);
    EXPECT_EQ(SplitLines(text->GetText()).size(), 1u);
}

TEST_F(LocalisedTextTest, LongHebrewWrapsWithinTheWidgetFirstWordsOnTop) {
    Choose(LocalisationLanguageType::Hebrew);
    auto* text = Widget<LocalisedTextWithRTLSupport>({640, 360}, {300, 300});
    text->Alignment = Engine::TextAnchor::UpperRight;
    const std::string sentence = "האם אתה בטוח שברצונך לצאת מהטורניר הנוכחי ולחזור לתפריט הראשי?";
    text->SetText(sentence);
    // The conversion puts its own line breaks into the text, so the lines can be read from GetText
    // without drawing.
    std::vector<std::string> lines = SplitLines(text->GetText());
    ASSERT_GE(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_LE(Fonts().LineWidth(line, 24, false), 300) << line;
    const std::string first = "התא םאה"; // "האם אתה", reversed, ends the top line
    // Hebrew is read from the right, so the first words belong at the end of the top line.
    // Wrapping after the reversal would put them on the last line.
    EXPECT_EQ(lines[0].substr(lines[0].size() - first.size()), first);

    // Drawn, every glyph stays inside the widget: the lines are not broken again, out of order.
    Step();
    Engine::SurfacePtr frame = display->LastFrame();
    ASSERT_TRUE(frame);
    // Converted to a known pixel layout, so the shifts below pick the right colour channels.
    Engine::SurfacePtr argb(SDL_ConvertSurfaceFormat(frame.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    auto lit = [&](int x, int y) {
        // The pitch is in bytes and may include padding, so a row's start is counted as pitch / 4
        // pixels and not as the width.
        Uint32 p = static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x];
        return ((p >> 16) & 0xff) > 128 && ((p >> 8) & 0xff) > 128 && (p & 0xff) > 128;
    };
    // Starts inside out, so the first bright pixel replaces both ends; `maxX` stays -1 when there
    // is none.
    int minX = 1280, maxX = -1;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x)
            if (lit(x, y)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    ASSERT_GE(maxX, 0) << "nothing drawn";
    // The widget is 300 wide around x = 640, which gives the limits 490 and 790.
    EXPECT_GE(minX, 490);
    EXPECT_LE(maxX, 790);
    EXPECT_GE(maxX, 775) << "right-aligned lines reach the right edge";
}

TEST_F(LocalisedTextTest, WrappedHebrewFollowsTheWidgetsWidthWhenItChanges) {
    Choose(LocalisationLanguageType::Hebrew);
    auto* text = Widget<LocalisedTextWithRTLSupport>({640, 360}, {900, 300});
    const std::string sentence = "אין חיבור, מנסה להתחבר מחדש";
    text->SetText(sentence);
    EXPECT_EQ(SplitLines(text->GetText()).size(), 1u);
    // Only the width changes and no text is set again, so the wrapping has to be redone from the
    // text already held.
    text->GetRectTransform()->SizeDelta = {150, 300};
    Step();
    std::vector<std::string> lines = SplitLines(text->GetText());
    EXPECT_GE(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_LE(Fonts().LineWidth(line, 24, false), 150) << line;
}

TEST_F(LocalisedTextTest, DisabledWrappingConvertsOneLine) {
    Choose(LocalisationLanguageType::Hebrew);
    // By the widget's flag, or by a text that does not wrap at all.
    for (bool byFlag : {true, false}) {
        // A width of 100 is given on purpose: with wrapping on, this text would be a candidate for
        // several lines.
        auto* text = Widget<LocalisedTextWithRTLSupport>({640, 360}, {100, 60});
        if (byFlag)
            text->SetDisableWrapping(true);
        else
            text->Wrap = false;
        text->SetText("המנצח: שחקן 1");
        EXPECT_EQ(text->GetText(), "1 ןקחש :חצנמה") << byFlag;
        Step();
        // Checked again after a frame, because a frame is also when a changed width leads to new
        // wrapping.
        EXPECT_EQ(text->GetText(), "1 ןקחש :חצנמה") << byFlag;
    }
}

/// The bounds of the last frame's white pixels, in SDL pixels (y down); empty when none is lit.
struct LitBounds {
    // Inverted limits, so that the first lit pixel sets all four.
    int MinX = 1280, MaxX = -1, MinY = 720, MaxY = -1;
    bool Empty() const { return MaxX < 0; }
    // Both end rows count: rows 10 to 29 are 20 high. Bounds without a pixel give -720, so check
    // Empty first.
    int Height() const { return MaxY - MinY + 1; }
};

LitBounds Lit(Engine::Display& display) {
    Engine::SurfacePtr frame = display.LastFrame();
    LitBounds b;
    // Without a frame the bounds stay empty, which the callers treat as nothing drawn.
    if (!frame) return b;
    Engine::SurfacePtr argb(SDL_ConvertSurfaceFormat(frame.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x) {
            Uint32 p = static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x];
            // All three channels must pass the middle value. Dim pixels at the soft edges of
            // glyphs are left out, so the bounds can be a little tighter than the drawing.
            if (((p >> 16) & 0xff) > 128 && ((p >> 8) & 0xff) > 128 && (p & 0xff) > 128) {
                b.MinX = std::min(b.MinX, x);
                b.MaxX = std::max(b.MaxX, x);
                b.MinY = std::min(b.MinY, y);
                b.MaxY = std::max(b.MaxY, y);
            }
        }
    return b;
}

TEST_F(LocalisedTextTest, ATextTooBigForItsBoxIsDrawnSmallerToFitAndOneThatFitsKeepsItsSize) {
    struct Case {
        const char* name;
        std::string text;
        Engine::Vector2 box;
        float size;
        bool wrap;
        bool shrinks;
    };
    // The first three cases must shrink, for width, for height after wrapping, and for a word that
    // has no place to break. The slim box is 20 high for a 40 pixel font: height alone does not
    // shrink a text that does not wrap.
    const Case cases[] = {
        {"a long line", "SCHNIPPEN  TREFFEN  GEWINNEN", {560, 100}, 48, false, true},
        {"wrapped onto more lines than the box holds",
         "Fordere einen Freund am selben Bildschirm heraus: schnippen, treffen, nochmal.",
         {300, 60},
         24,
         true,
         true},
        {"a word longer than the box", "ELFMETERSCHIESSEN", {200, 100}, 40, true, true},
        {"a short line", "OK", {300, 100}, 48, false, false},
        {"one line taller than a slim box", "ZOLT", {300, 20}, 40, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same text as a plain text, then as a localised one, alone on the canvas.
        LitBounds plain, fitted;
        for (bool localised : {false, true}) {
            // Both kinds are handled through the plain Text pointer, so they get exactly the same
            // settings.
            Engine::Text* text = localised ? Widget<LocalisedText>({640, 360}, c.box, c.size)
                                           : Widget<Engine::Text>({640, 360}, c.box, c.size);
            text->Wrap = c.wrap;
            text->SetText(c.text);
            Step();
            (localised ? fitted : plain) = Lit(*display);
            // Removed before the next round, or the following frame would show both texts and mix
            // their bounds.
            Engine::DestroyImmediate(&text->GetGameObject());
        }
        ASSERT_FALSE(plain.Empty());
        ASSERT_FALSE(fitted.Empty());
        // A box 560 wide spans x = 360 to 920.
        const float left = 640 - c.box.x / 2, right = 640 + c.box.x / 2;
        if (c.shrinks) {
            // Proves that the case is a real one: a text that fitted anyway would pass the checks
            // below without any shrinking.
            EXPECT_TRUE(plain.MinX < left || plain.MaxX > right || plain.Height() > c.box.y)
                << "the case must overflow as a plain text";
            EXPECT_GE(fitted.MinX, left - 1);
            EXPECT_LE(fitted.MaxX, right + 1);
            if (c.wrap) {
                // Height is held to the box only for wrapped texts; a single line is fitted by
                // width.
                EXPECT_LE(fitted.Height(), c.box.y + 2);
            }
            // A lower height shows that the glyphs themselves became smaller, and were not just
            // cut off at the sides.
            EXPECT_LT(fitted.Height(), plain.Height());
        } else {
            // A text that fits must match the plain one to the pixel, so the fitting may not
            // disturb it at all.
            EXPECT_EQ(fitted.MinX, plain.MinX);
            EXPECT_EQ(fitted.MaxX, plain.MaxX);
            EXPECT_EQ(fitted.Height(), plain.Height());
        }
    }
}

TEST_F(LocalisedTextTest, AOneLineNameTooLongEvenAtTheSmallestSizeEndsInAnEllipsisInsideItsBox) {
    struct Case {
        const char* name;
        std::string text;
        bool elided;
    } cases[] = {
        {"the longest name of wide letters", std::string(32, 'W'), true},
        {"a long name of mixed letters", "Bartholomew-Maximilian-Fitzgeral", true},
        {"a name that fits", "Ada L", false},
    };
    // Around x = 640 this box reaches from 556 to 724.
    const Engine::Vector2 box{168, 24};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LitBounds plain, shown;
        for (bool elide : {false, true}) {
            auto* text = Widget<LocalisedText>({640, 360}, box, 20);
            text->Bold = true;
            text->Wrap = false;
            // The two rounds differ only in this flag, so any difference in the drawing comes from
            // it.
            text->Elide = elide;
            text->SetText(c.text);
            Step();
            (elide ? shown : plain) = Lit(*display);
            // The text itself is kept whole; only its drawing is cut.
            EXPECT_EQ(text->GetText(), c.text);
            Engine::DestroyImmediate(&text->GetGameObject());
        }
        ASSERT_FALSE(shown.Empty());
        const float left = 640 - box.x / 2, right = 640 + box.x / 2;
        EXPECT_GE(shown.MinX, left - 1);
        EXPECT_LE(shown.MaxX, right + 1);
        EXPECT_LE(shown.Height(), box.y + 2);
        if (c.elided) {
            // With the flag off, the long names must stick out by more than the tolerated pixel,
            // which shows that shrinking alone was not enough.
            EXPECT_TRUE(plain.MinX < left - 1 || plain.MaxX > right + 1)
                << "the case must overflow without it";
        } else {
            // A name that fits looks the same with the flag on or off.
            EXPECT_EQ(shown.MinX, plain.MinX);
            EXPECT_EQ(shown.MaxX, plain.MaxX);
        }
    }
}

/// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (unsigned char c : text) {
        // Bytes of the form 10xxxxxx continue a character and join the one before. The ellipsis E2
        // 80 A6 is one entry: E2 opens it, 80 and A6 are added. A continuation byte at the very
        // start has nothing to join and opens an entry itself.
        if ((c & 0xc0) == 0x80 && !out.empty())
            out.back() += static_cast<char>(c);
        else
            out.emplace_back(1, static_cast<char>(c));
    }
    return out;
}

TEST_F(LocalisedTextTest, AHebrewNameTooLongLosesItsLastLettersAndEndsInAnEllipsisWhereItsReadingEnds) {
    Choose(LocalisationLanguageType::Hebrew);
    // Letters and hyphens only, so that its visual order is its reading order turned round.
    const std::string name = "אלכסנדרה-בת-שבע-רוזנבלום-גולדשטיין";
    const Engine::Vector2 box{168, 24};
    auto* text = Widget<LocalisedTextWithRTLSupport>({640, 360}, box, 20);
    text->Bold = true;
    text->Wrap = false;
    text->Elide = true;
    text->SetText(name);
    Step();
    ASSERT_TRUE(text->IsConverted());
    // ShownText is the string as drawn, after the cut, while GetText still returns the whole
    // converted name.
    const std::string& shown = text->ShownText();
    ASSERT_NE(shown, text->GetText()) << "the case must be cut";
    // Drawn from the left: the ellipsis first, at the left end where a Hebrew reading ends...
    std::vector<std::string> drawn = Characters(shown);
    // Makes sure that some letters are left beside the ellipsis, so the comparison below is not an
    // empty one.
    ASSERT_GT(drawn.size(), 3u);
    EXPECT_EQ(drawn.front(), "\xE2\x80\xA6") << shown;
    // ...then the name's first letters, which a reader meets from the right.
    std::vector<std::string> read(drawn.rbegin(), drawn.rend() - 1);
    std::vector<std::string> letters = Characters(name);
    // Shows that letters were dropped, and keeps the range taken from `letters` below within its
    // end.
    ASSERT_LT(read.size(), letters.size());
    EXPECT_EQ(read, std::vector<std::string>(letters.begin(), letters.begin() + read.size())) << shown;
    EXPECT_EQ(text->SourceText(), name) << "the text itself is kept whole";
}

} // namespace ZoltTest
