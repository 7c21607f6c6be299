/*
 * Converts UTF-8 text in logical order into lines in visual order, working on code points between
 * Decode and Encode. Digits are replaced first, then the text is split at line breaks, and FriBidi
 * shapes and reorders one line at a time. The word-wrapping path breaks the text while it is still
 * in logical order and converts the finished lines afterwards, since breaking reordered text would
 * put the wrong words on the top line. The font and GuiStyle overloads differ just in the
 * measuring function they hand to the general one.
 */
#include "app/rtl/RTL.h"

#include "engine/render/FontCache.h"

#include <fribidi.h>
#include <imgui.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace RTLService {

namespace {

using U32 = std::u32string;

/// UTF-8 to code points; a malformed or cut sequence gives U+FFFD for its first byte.
U32 Decode(const std::string& text) {
    U32 out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    // The index moves on inside the loop: by the whole sequence when it is valid, by one byte when
    // it is not, so decoding picks up again at the next byte.
    for (size_t i = 0; i < n;) {
        unsigned char b = s[i];
        size_t extra = 0;
        char32_t c = b;
        // The lead byte gives the number of continuation bytes and the top bits of the value. C3
        // A9 starts with 3, and (3 << 6) | 0x29 gives U+00E9.
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            c = b & 0x07;
        } else if (b >= 0x80) {
            extra = n; // a stray continuation byte or an invalid lead byte
        }
        // Checks that the last byte of the sequence lies inside the text before it is read; an
        // extra of n fails here for any i.
        bool ok = i + extra < n;
        for (size_t k = 1; ok && k <= extra; ++k) {
            unsigned char cb = s[i + k];
            ok = (cb & 0xC0) == 0x80;
            c = (c << 6) | (cb & 0x3F);
        }
        // Surrogates and values above U+10FFFF are not characters, even when their bytes are well
        // formed.
        if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

std::string Encode(const U32& text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // U+05D0 becomes D7 90: 0xC0 | 0x17, then 0x80 | 0x10.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

/// The digit value of a European, Arabic-Indic or Extended Arabic-Indic digit, or -1.
int DigitValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= 0x0660 && c <= 0x0669) return static_cast<int>(c - 0x0660);
    if (c >= 0x06F0 && c <= 0x06F9) return static_cast<int>(c - 0x06F0);
    return -1;
}

// Maps digits of the three sets onto the chosen one by value, so '7' becomes U+06F7 for Farsi.
// Context leaves the text as it is.
void ApplyNumberFormat(U32& text, RTL::NumberFormat format) {
    if (format == RTL::NumberFormat::Context) return;
    char32_t zero = format == RTL::NumberFormat::Arabic  ? 0x0660
                    : format == RTL::NumberFormat::Farsi ? 0x06F0
                                                         : U'0';
    for (char32_t& c : text)
        if (int d = DigitValue(c); d >= 0) c = zero + static_cast<char32_t>(d);
}

/// Characters that only steer the algorithm or stand in for a merged letter; never drawn.
bool IsInvisibleControl(char32_t c) {
    return c == 0xFEFF || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0x061C;
}

/// One line (no line breaks) in visual order, Arabic letters shaped.
U32 ConvertLine(const U32& logical, bool isLTRContext) {
    if (logical.empty()) return {};
    std::vector<FriBidiChar> str(logical.begin(), logical.end());
    auto len = static_cast<FriBidiStrIndex>(str.size());
    std::vector<FriBidiCharType> types(str.size());
    std::vector<FriBidiBracketType> brackets(str.size());
    std::vector<FriBidiLevel> levels(str.size());
    std::vector<FriBidiArabicProp> joining(str.size());
    // The order of the FriBidi calls matters: bracket types and levels are computed from the
    // character types, and joining and shaping need the levels. These arrays run parallel to str
    // in logical order, so reordering comes last.
    fribidi_get_bidi_types(str.data(), len, types.data());
    fribidi_get_bracket_types(str.data(), len, types.data(), brackets.data());
    FriBidiParType base = isLTRContext ? FRIBIDI_PAR_LTR : FRIBIDI_PAR_RTL;
    // A zero result means FriBidi failed; the line is then returned unconverted rather than lost.
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()))
        return logical;
    fribidi_get_joining_types(str.data(), len, joining.data());
    fribidi_join_arabic(types.data(), len, levels.data(), joining.data());
    fribidi_shape(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, levels.data(), len, joining.data(),
                  str.data());
    if (!fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), len, 0, base, levels.data(), str.data(),
                              nullptr))
        return logical;
    U32 out;
    out.reserve(str.size());
    // Controls are dropped after reordering, because the steps above need them. U+FEFF is what
    // shaping leaves in the second place when lam and alef merge into one glyph.
    for (FriBidiChar c : str)
        if (!IsInvisibleControl(c)) out.push_back(c);
    return out;
}

// Gives at least one line, and a final '\n' adds an empty one, so joining the result again keeps
// blank lines. '\r' is dropped, which makes "\r\n" a single break.
std::vector<U32> SplitLines(const U32& text) {
    std::vector<U32> lines(1);
    for (char32_t c : text) {
        if (c == U'\n') {
            lines.emplace_back();
        } else if (c != U'\r') {
            lines.back().push_back(c);
        }
    }
    return lines;
}

U32 ConvertText(U32 text, RTL::NumberFormat format, bool isLTRContext) {
    ApplyNumberFormat(text, format);
    U32 out;
    std::vector<U32> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out.push_back(U'\n');
        out += ConvertLine(lines[i], isLTRContext);
    }
    return out;
}

/// Greedy breaking of one logical paragraph into lines whose converted form fits `width`.
void WrapParagraph(const U32& paragraph, float width, const std::function<float(const std::string&)>& measure,
                   bool isLTRContext, std::vector<U32>& lines) {
    // Measures the converted line, because contextual forms and merged letters can change its
    // width.
    auto fits = [&](const U32& line) { return measure(Encode(ConvertLine(line, isLTRContext))) <= width; };
    std::vector<U32> words(1);
    // Two spaces in a row give an empty word, so joining the words with one space restores the
    // original spacing inside a line.
    for (char32_t c : paragraph) {
        if (c == U' ')
            words.emplace_back();
        else
            words.back().push_back(c);
    }
    U32 current;
    bool open = false; // `current` holds a line being filled
    for (U32& word : words) {
        if (open) {
            U32 candidate = current + U' ' + word;
            if (fits(candidate)) {
                current = std::move(candidate);
                continue;
            }
            // The space between this line and the next word is dropped at the break.
            lines.push_back(std::move(current));
        }
        // `word` starts a line; a word wider than a whole line is cut where it must be.
        while (word.size() > 1 && !fits(word)) {
            // Takes at least one character, so the loop ends even when a single glyph is wider
            // than the line. With room for 4 equal glyphs, a word of 10 is cut into 4, 4 and 2;
            // the last piece stays open for the words that follow.
            size_t take = 1;
            while (take + 1 < word.size() && fits(word.substr(0, take + 1)))
                ++take;
            lines.push_back(word.substr(0, take));
            word.erase(0, take);
        }
        current = std::move(word);
        open = true;
    }
    // Also emits the single empty line of an empty paragraph.
    lines.push_back(std::move(current));
}

} // namespace

std::string RTL::Convert(const std::string& text, NumberFormat numberFormat, bool isLTRContext) {
    if (text.empty()) return {};
    return Encode(ConvertText(Decode(text), numberFormat, isLTRContext));
}

std::string RTL::ConvertWordWrap(const std::string& text, float elementWidth,
                                 const std::function<float(const std::string&)>& lineWidth,
                                 NumberFormat numberFormat, bool isLTRContext) {
    if (text.empty()) return {};
    U32 logical = Decode(text);
    // Done before wrapping, so that the widths are measured with the digits that will be drawn.
    ApplyNumberFormat(logical, numberFormat);
    std::vector<U32> lines;
    for (const U32& paragraph : SplitLines(logical))
        WrapParagraph(paragraph, elementWidth, lineWidth, isLTRContext, lines);
    // Wrapping leaves the lines in logical order; they are converted here, once their contents are
    // settled.
    U32 out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out.push_back(U'\n');
        out += ConvertLine(lines[i], isLTRContext);
    }
    return Encode(out);
}

std::string RTL::ConvertWordWrap(const std::string& text, float elementWidth, Engine::FontCache& font,
                                 int fontSize, FontStyle fontStyle, NumberFormat numberFormat,
                                 bool isLTRContext) {
    bool bold = fontStyle == FontStyle::Bold;
    return ConvertWordWrap(
        text, elementWidth,
        [&](const std::string& line) { return static_cast<float>(font.LineWidth(line, fontSize, bold)); },
        numberFormat, isLTRContext);
}

std::string RTL::ConvertWordWrap(const std::string& text, float elementWidth, const GuiStyle& guiStyle,
                                 NumberFormat numberFormat, bool isLTRContext) {
    ImFont* imFont = guiStyle.Font ? guiStyle.Font : ImGui::GetFont();
    float size = guiStyle.FontSize > 0 ? guiStyle.FontSize : ImGui::GetFontSize();
    return ConvertWordWrap(
        text, elementWidth,
        [&](const std::string& line) {
            // FLT_MAX and 0 switch off ImGui's own width limit and wrapping, so x is the width of
            // the whole line.
            return imFont->CalcTextSizeA(size, FLT_MAX, 0.0f, line.data(), line.data() + line.size()).x;
        },
        numberFormat, isLTRContext);
}

bool RTL::IsRTL(char32_t c) {
    // Hebrew-like letters have the type RTL and Arabic-like ones AL. Digits have number types, so
    // they are not letters here or in IsLTR.
    FriBidiCharType t = fribidi_get_bidi_type(c);
    return t == FRIBIDI_TYPE_RTL || t == FRIBIDI_TYPE_AL;
}

bool RTL::IsRTLNumber(char32_t c) {
    return (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

bool RTL::IsLTR(char32_t c) {
    return fribidi_get_bidi_type(c) == FRIBIDI_TYPE_LTR;
}

bool RTL::IsLTRNumber(char32_t c) {
    return c >= U'0' && c <= U'9';
}

} // namespace RTLService
