/*
 * Checks the colours that TextGradient gives to text, first on bare vertex lists and then on a
 * rendered frame. A vertex is placed between the lowest and highest point of the whole mesh along
 * the gradient's axis, and that place mixes the end colour into the start colour. The render test
 * reads pixels back to show that the component really reaches the drawn glyphs, and that disabling
 * it gives the text its own colour back.
 */
#include "app/TextGradient.h"

#include "engine/render/Text.h"

#include "support/RenderTest.h"

#include <vector>

namespace ZoltTest {

using Engine::Color;
using Engine::UIVertex;
using Gorvane::UI::Components::TextGradient;

// Corners run bottom left, bottom right, top right, top left. The expected lists follow this
// order, which is why a vertical gradient reads 0, 0, 1, 1 and a horizontal one 0, 1, 1, 0.
std::vector<UIVertex> Quad(float left, float bottom, float right, float top) {
    Color white = Color::White();
    return {{{left, bottom}, white}, {{right, bottom}, white}, {{right, top}, white}, {{left, top}, white}};
}

// The colours are left at the component's defaults, and the expected values rest on a white start
// and a black end. One grey number then stands for the vertex's place in the gradient.
TEST(TextGradientTest, VerticesTakeTheirPlaceBetweenEndAndStartColour) {
    struct Case {
        const char* Name;
        TextGradient::Type Type;
        float Offset;
        std::vector<UIVertex> Mesh;
        std::vector<float> Grey; // expected red = green = blue per vertex
    };
    // The offset is subtracted from the place and the result kept within 0 and 1: with 0.5 the top
    // goes from 1 to 0.5 and the bottom stays at 0 instead of -0.5. In the last case the heights
    // run from 0 to 40, so the vertex at 10 gets 10 / 40 = 0.25. A flat mesh has no height to
    // divide by and must give 0, not NaN.
    const Case cases[] = {
        {"vertical: black at the bottom, white at the top",
         TextGradient::Type::Vertical,
         0,
         Quad(0, 0, 10, 20),
         {0, 0, 1, 1}},
        {"horizontal: black at the left, white at the right",
         TextGradient::Type::Horizontal,
         0,
         Quad(0, 0, 10, 20),
         {0, 1, 1, 0}},
        {"an offset shifts towards the end colour",
         TextGradient::Type::Vertical,
         0.5f,
         Quad(0, 0, 10, 20),
         {0, 0, 0.5f, 0.5f}},
        {"a negative offset towards the start colour",
         TextGradient::Type::Vertical,
         -0.5f,
         Quad(0, 0, 10, 20),
         {0.5f, 0.5f, 1, 1}},
        {"a flat mesh sits at its low end", TextGradient::Type::Vertical, 0, Quad(0, 5, 10, 5), {0, 0, 0, 0}},
        // The lowest and highest vertices need not be first or last.
        {"extremes inside the mesh",
         TextGradient::Type::Vertical,
         0,
         {{{0, 10}, Color::White()},
          {{0, 0}, Color::White()},
          {{0, 40}, Color::White()},
          {{0, 20}, Color::White()}},
         {0.25f, 0, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        TextGradient gradient;
        gradient.GradientType = c.Type;
        gradient.Offset = c.Offset;
        std::vector<UIVertex> mesh = c.Mesh;
        gradient.ModifyMesh(mesh);
        ASSERT_EQ(mesh.size(), c.Grey.size()) << c.Name;
        for (size_t i = 0; i < mesh.size(); ++i) {
            EXPECT_NEAR(mesh[i].Color.r, c.Grey[i], 1e-5f) << c.Name << " vertex " << i;
            EXPECT_NEAR(mesh[i].Color.b, c.Grey[i], 1e-5f) << c.Name << " vertex " << i;
            EXPECT_NEAR(mesh[i].Color.a, 1, 1e-5f) << c.Name << " vertex " << i;
        }
    }
    // An empty mesh has no lowest or highest vertex, so it must pass through untouched.
    TextGradient none;
    std::vector<UIVertex> empty;
    none.ModifyMesh(empty);
    EXPECT_TRUE(empty.empty());
}

TEST_F(RenderTest, TextGradientColoursTheDrawnGlyphs) {
    Engine::GameObject* canvas = MakeCanvas("Canvas");
    Engine::GameObject* o = MakeRect(canvas, "Block", {640, 360}, {400, 300});
    auto* text = o->AddComponent<Engine::Text>();
    text->SetText("\u2588\u2588"); // full blocks: glyphs that cover their whole cell
    text->FontSize = 200;
    auto* gradient = o->AddComponent<TextGradient>();
    gradient->StartColor = Color::FromRgb(0xff0000);
    gradient->EndColor = Color::FromRgb(0x0000ff);
    Step();
    Engine::SurfacePtr frame = display->LastFrame();
    ASSERT_TRUE(frame);
    Engine::SurfacePtr argb(SDL_ConvertSurfaceFormat(frame.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    // The pitch is in bytes and a pixel takes four, hence the division. The lambda holds argb by
    // reference, so it reads the new frame once argb is reset further down.
    auto pixel = [&](int x, int y) { return static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x]; };
    // Find the block's rows in the middle column.
    int top = -1, bottom = -1;
    for (int y = 0; y < 720; ++y) {
        Uint32 p = pixel(640, y);
        // Along a red to blue gradient the two channels add up to about 255, even halfway with 127
        // and 127, so one threshold finds the rows at both ends and in the middle.
        if (((p >> 16) & 0xff) + (p & 0xff) > 200) {
            if (top < 0) top = y;
            bottom = y;
        }
    }
    ASSERT_GT(bottom - top, 100) << "the block is drawn";
    // Five rows inside the edges, where the glyph fully covers the pixel and the colour is still
    // close to the end of the gradient.
    Uint32 high = pixel(640, top + 5), low = pixel(640, bottom - 5);
    EXPECT_GT((high >> 16) & 0xff, 200u) << "red near the top";
    EXPECT_LT(high & 0xff, 60u);
    EXPECT_GT(low & 0xff, 200u) << "blue near the bottom";
    EXPECT_LT((low >> 16) & 0xff, 60u);
    // Switched off, the text draws in its own colour again.
    gradient->SetEnabled(false);
    // The change shows only in a newly drawn frame, so the frame has to be fetched and converted
    // again.
    Step();
    frame = display->LastFrame();
    argb.reset(SDL_ConvertSurfaceFormat(frame.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    EXPECT_EQ(pixel(640, bottom - 5) & 0xffffff, 0xffffffu);
}

} // namespace ZoltTest
