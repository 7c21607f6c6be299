#pragma once

#include "engine/render/FontCache.h"
#include "engine/render/Graphic.h"

#include <string>

namespace Engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A text in DejaVu Sans (or Bold), rendered at the pixel size it is drawn at.
class Text : public Graphic {
public:
    /// Size in layout units (pixels at the reference scale).
    float FontSize = 24;
    bool Bold = false;
    TextAnchor Alignment = TextAnchor::MiddleCenter;
    /// Wraps at the rectangle's width; otherwise only at line breaks.
    bool Wrap = true;

    const std::string& GetText() const { return _text; }
    /// Widgets that adapt what they show (the localised texts) override this.
    virtual void SetText(std::string text) { _text = std::move(text); }

    /// Size of the text in layout units at the current scale (`maxWidth` > 0: wrapped there).
    Vector2 PreferredSize(float maxWidth = 0) const;
    /// Shows a caret before the byte `index` of the text (input fields); -1 hides it.
    void SetCaret(int index) { _caret = index; }
    int Caret() const { return _caret; }

    void Draw(DrawContext& context, const Rect& rect) override;

private:
    std::string _text;
    int _caret = -1;
};

} // namespace Engine
