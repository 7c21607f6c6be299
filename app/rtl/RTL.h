#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct ImFont;

namespace Engine {
class FontCache;
}

namespace RTLService {

/// Turns right-to-left text (Hebrew, Arabic, Farsi) into a string that reads correctly when it is
/// drawn glyph by glyph from left to right: characters in visual order, Arabic letters in their
/// contextual forms, long texts broken into lines that fit before each line is reordered.
class RTL {
public:
    /// The digits numbers are written with.
    enum class NumberFormat : std::uint8_t {
        Arabic = 0,  // Arabic-Indic digits
        Farsi = 1,   // Extended Arabic-Indic digits
        English = 2, // European digits
        Context = 3, // the digits of the source
    };

    /// The face a line is measured with: the regular or the bold DejaVu Sans.
    enum class FontStyle { Normal, Bold };

    /// A style of the immediate-mode interface: its font (nullptr: the current one) and size in
    /// pixels (0: the current one).
    struct GuiStyle {
        ImFont* Font = nullptr;
        float FontSize = 0;
    };

    /// The whole text converted as one line (each line break starts a line of its own).
    /// `isLTRContext` makes the paragraph's base direction left to right.
    static std::string Convert(const std::string& text, NumberFormat numberFormat = NumberFormat::Context,
                               bool isLTRContext = false);

    /// The text broken into lines no wider than `elementWidth` pixels when drawn with `font` at
    /// `fontSize` pixels in `fontStyle`; each line converted; lines joined with '\n', top first.
    static std::string ConvertWordWrap(const std::string& text, float elementWidth, Engine::FontCache& font,
                                       int fontSize, FontStyle fontStyle,
                                       NumberFormat numberFormat = NumberFormat::Context,
                                       bool isLTRContext = false);
    /// The same, measured with Dear ImGui (a context must be current when `guiStyle.Font` is
    /// nullptr).
    static std::string ConvertWordWrap(const std::string& text, float elementWidth, const GuiStyle& guiStyle,
                                       NumberFormat numberFormat = NumberFormat::Context,
                                       bool isLTRContext = false);
    /// The same with any measure of a line's width.
    static std::string ConvertWordWrap(const std::string& text, float elementWidth,
                                       const std::function<float(const std::string&)>& lineWidth,
                                       NumberFormat numberFormat = NumberFormat::Context,
                                       bool isLTRContext = false);

    /// A letter written right to left (Hebrew, Arabic and the scripts like them).
    static bool IsRTL(char32_t c);
    /// An Arabic-Indic or Extended Arabic-Indic digit.
    static bool IsRTLNumber(char32_t c);
    /// A letter written left to right.
    static bool IsLTR(char32_t c);
    /// A European digit 0–9.
    static bool IsLTRNumber(char32_t c);
    static bool IsNumber(char32_t c) { return IsRTLNumber(c) || IsLTRNumber(c); }
};

} // namespace RTLService
