/*
 * Tests the conversion of right-to-left text from logical order, as typed, to visual order, as
 * drawn from left to right. Convert is checked for reordering, digit styles, Arabic letter forms
 * and malformed bytes. ConvertWordWrap is checked with three ways of measuring a line: a counting
 * function, the engine's font cache and an ImGui font. Expected strings are in visual order, so
 * the words read first stand at the end of a line.
 */
#include "app/rtl/RTL.h"

#include "engine/render/FontCache.h"

#include "TextLines.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

namespace ZoltTest {

using RTLService::RTL;
using NumberFormat = RTL::NumberFormat;

// The lead byte alone decides how many bytes are read, so the input must be complete UTF-8. The
// Hebrew letter shin is D7 A9: 0xD7 & 0x1F is 0x17, shifted by 6 gives 0x5C0, and adding 0x29
// gives U+05E9.
std::u32string Utf32(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < n; ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out += c;
        i += static_cast<size_t>(n);
    }
    return out;
}

// The defaults describe the common case, a right-to-left paragraph whose digits are converted by
// context, so most rows give only the two texts.
struct ConvertCase {
    const char* Name;
    std::string Logical;
    std::string Visual;
    NumberFormat Format = NumberFormat::Context;
    bool LTRContext = false;
};

// Runs of digits and Latin letters keep their inner order while the runs around them swap places.
// The Arabic, Farsi and English formats also replace the digits: 2024 becomes U+0662 U+0660 U+0662
// U+0664 in Arabic, still read from left to right.
TEST(RTLTest, ConvertPutsRightToLeftTextIntoVisualOrder) {
    const ConvertCase cases[] = {
        {"empty", "", ""},
        {"one Hebrew word", "שלום", "םולש"},
        {"a number keeps its digits' order", "יש לי 25 שקלים", "םילקש 25 יל שי"},
        {"a number with a separator", "המחיר 3.50 היום", "םויה 3.50 ריחמה"},
        {"a score leading the sentence", "0 : 1 בסיום", "םויסב 1 : 0"},
        {"a Latin word keeps its order", "אני אוהב Zolt מאוד", "דואמ Zolt בהוא ינא"},
        {"Latin alone is unchanged", "Zolt 2", "Zolt 2"},
        {"brackets are mirrored", "(שלום)", "(םולש)"},
        {"each line on its own", "אחת\nשתיים", "תחא\nםייתש"},
        {"a left-to-right paragraph", "go שלום now", "go םולש now", NumberFormat::Context, true},
        {"Arabic-Indic digits", "שנה 2024", "\u0662\u0660\u0662\u0664 הנש", NumberFormat::Arabic},
        {"Farsi digits", "שנה 2024", "\u06F2\u06F0\u06F2\u06F4 הנש", NumberFormat::Farsi},
        {"European digits", "שנה \u0662\u0660\u0662\u0664", "2024 הנש", NumberFormat::English},
        {"the source's digits", "שנה \u06F1\u06F2", "\u06F1\u06F2 הנש", NumberFormat::Context},
    };
    for (const ConvertCase& c : cases)
        EXPECT_EQ(RTL::Convert(c.Logical, c.Format, c.LTRContext), c.Visual) << c.Name;
}

TEST(RTLTest, ArabicLettersTakeTheirContextualFormsAndLamAlefJoins) {
    // Visual holds code points from left to right, so its first one is the last letter typed. Lam
    // and alef merge into one ligature, which is why the four letters of seen lam alef meem give
    // three code points.
    struct Case {
        const char* Name;
        std::string Logical;
        std::u32string Visual;
    };
    const Case cases[] = {
        {"isolated beh", "\u0628", U"\uFE8F"},
        // beh yeh teh: initial, medial, final, shown right to left
        {"initial medial final", "\u0628\u064A\u062A", U"\uFE96\uFEF4\uFE91"},
        {"lam alef alone", "\u0644\u0627", U"\uFEFB"},
        // seen lam alef meem: the ligature takes its final form, meem after alef stands alone
        {"lam alef in a word", "\u0633\u0644\u0627\u0645", U"\uFEE1\uFEFC\uFEB3"},
        {"lam with hamza above alef", "\u0644\u0623", U"\uFEF7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf32(RTL::Convert(c.Logical)), c.Visual) << c.Name;
}

TEST(RTLTest, MalformedUtf8BecomesReplacementCharacters) {
    std::string cut = "\xD7"; // the first byte of a Hebrew letter alone
    EXPECT_EQ(RTL::Convert(cut), "\uFFFD");
    // The literal is split because a hex escape takes every hex digit after it, so "\xFFa" would
    // be read as a single escape. The left-to-right context keeps the replacement character in
    // front of the letter.
    EXPECT_EQ(RTL::Convert("\xFF"
                           "a",
                           NumberFormat::Context, true),
              "\uFFFD"
              "a");
}

// The four classes don't overlap, and the space and the exclamation mark belong to none of them.
// IsNumber must be true for digits of either direction and for nothing else in the table.
TEST(RTLTest, CharacterTests) {
    struct Case {
        char32_t C;
        bool RTL, RTLNumber, LTR, LTRNumber;
    };
    const Case cases[] = {
        {U'א', true, false, false, false},      {U'\u0628', true, false, false, false},
        {U'a', false, false, true, false},      {U'Z', false, false, true, false},
        {U'7', false, false, false, true},      {U'\u0663', false, true, false, false},
        {U'\u06F5', false, true, false, false}, {U' ', false, false, false, false},
        {U'!', false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.C));
        EXPECT_EQ(RTL::IsRTL(c.C), c.RTL);
        EXPECT_EQ(RTL::IsRTLNumber(c.C), c.RTLNumber);
        EXPECT_EQ(RTL::IsLTR(c.C), c.LTR);
        EXPECT_EQ(RTL::IsLTRNumber(c.C), c.LTRNumber);
        EXPECT_EQ(RTL::IsNumber(c.C), c.RTLNumber || c.LTRNumber);
    }
}

// Ten units per character: lines are easy to predict.
float CountWidth(const std::string& line) {
    // Counts code points, not bytes. A Hebrew letter takes two bytes in UTF-8, so counting bytes
    // would double its width.
    return 10.0f * static_cast<float>(Utf32(line).size());
}

// In the case with digits, the first three words take 8 characters, 80 units, and the next word
// would make it 140, over the limit of 120. In the cut word, eight letters at 30 units split into
// 3, 3 and 2.
TEST(RTLTest, WordWrapBreaksTheLogicalTextFirstThenReordersEachLine) {
    // 100 units hold nine characters: "אחת שתיים" (9) fits, adding " שלוש" does not.
    std::string wrapped = RTL::ConvertWordWrap("אחת שתיים שלוש ארבע", 100, CountWidth);
    EXPECT_EQ(SplitLines(wrapped), (std::vector<std::string>{"םייתש תחא", "עברא שולש"}));
    EXPECT_EQ(RTL::ConvertWordWrap("", 100, CountWidth), "");
    // A word longer than a line is cut; explicit line breaks stay.
    EXPECT_EQ(SplitLines(RTL::ConvertWordWrap("אבגדהוזח\nטי", 30, CountWidth)),
              (std::vector<std::string>{"גבא", "והד", "חז", "יט"}));
    // Digits keep their order inside a wrapped line.
    EXPECT_EQ(SplitLines(RTL::ConvertWordWrap("יש לי 25 שקלים עכשיו", 120, CountWidth)),
              (std::vector<std::string>{"25 יל שי", "וישכע םילקש"}));
}

TEST(RTLTest, WordWrapWithTheFontKeepsEveryLineWithinTheWidth) {
    Engine::FontCache fonts;
    const std::string text = "זהו משפט ארוך בעברית שצריך להישבר לכמה שורות כדי להיכנס לרוחב של הווידג׳ט";
    // Wrapping has to measure with the same style the text is drawn in, so each style's lines are
    // checked against its own widths.
    for (auto style : {RTL::FontStyle::Normal, RTL::FontStyle::Bold}) {
        bool bold = style == RTL::FontStyle::Bold;
        ASSERT_GT(fonts.LineWidth(text, 24, bold), 400) << "the text must be longer than the widget";
        std::vector<std::string> lines = SplitLines(RTL::ConvertWordWrap(text, 240, fonts, 24, style));
        ASSERT_GT(lines.size(), 2u);
        for (const std::string& line : lines)
            EXPECT_LE(fonts.LineWidth(line, 24, bold), 240) << line;
        // The first logical words ("זהו משפט") are on the top line, reversed, at its right end.
        const std::string firstWords = "טפשמ והז";
        ASSERT_GE(lines[0].size(), firstWords.size());
        EXPECT_EQ(lines[0].substr(lines[0].size() - firstWords.size()), firstWords);
    }
}

TEST(RTLTest, WordWrapWithTheImmediateModeStyleKeepsEveryLineWithinTheWidth) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Pairs of first and last code point, closed by a zero: Latin, then the Hebrew block. The
    // array is static because ImGui keeps the pointer and reads it when the atlas is built.
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0590, 0x05FF, 0};
    ImFont* font = io.Fonts->AddFontFromFileTTF(Engine::FontCache::RegularFont, 20.0f, nullptr, ranges);
    ASSERT_NE(font, nullptr);
    // Glyph widths are available only once the atlas is built, so this must come before any
    // measuring.
    ASSERT_TRUE(io.Fonts->Build());
    const std::string text = "אין חיבור, מנסה להתחבר מחדש לשרת המשחק בעוד כמה רגעים";
    auto width = [&](const std::string& s) {
        // The huge maximum width and a wrap width of 0 keep ImGui from cutting or wrapping, so the
        // result is the line's full length.
        return font->CalcTextSizeA(20.0f, 1e9f, 0.0f, s.data(), s.data() + s.size()).x;
    };
    ASSERT_GT(width(text), 300);
    // Uses the same font and size as the width function above; otherwise the checks on each line
    // would compare different measures.
    std::vector<std::string> lines = SplitLines(RTL::ConvertWordWrap(text, 150, RTL::GuiStyle{font, 20.0f}));
    ASSERT_GT(lines.size(), 1u);
    for (const std::string& line : lines)
        EXPECT_LE(width(line), 150) << line;
    const std::string first = "ןיא";
    EXPECT_EQ(lines[0].substr(lines[0].size() - first.size()), first);
    ImGui::DestroyContext(context);
}

} // namespace ZoltTest
