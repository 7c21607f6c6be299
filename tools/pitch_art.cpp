// Writes the pitch pictures of the four pitch types, their backgrounds and the ball into
// assets/Quarnix/Game/, drawn from the pitch layout so that lines and goals sit where the walls
// and posts are. Usage: pitch_art [ASSETS_DIR]
#include "match/PitchLayout.h"

#include "tools/WriteAsset.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

using namespace Zolt::UI::Game::PitchLayout;

// The pictures are SVG text put together from strings. X and Y turn pitch units, with the origin
// in the middle and y upwards, into picture units; Field and Markings place their shapes through
// them, while Background and Ball use fixed canvases of their own. Later elements paint over
// earlier ones, so the order of appending is the order of the layers. main writes a field and a
// background for each palette and one ball for all.
constexpr float S = 40; // pixels per unit in the pictures
constexpr float W = 2 * ArtHalfLength * S;
constexpr float H = 2 * ArtHalfWidth * S;

// The middle of the pitch lands on half of W, and one pitch unit to the right is 40 picture units
// further.
float X(float x) {
    return (x + ArtHalfLength) * S;
}
// Picture y grows downwards, so the sign flips: y = ArtHalfWidth becomes 0, the top edge. A
// rectangle therefore starts from Y of its larger pitch y.
float Y(float y) {
    return (ArtHalfWidth - y) * S;
}

// The colours go into the SVG attributes as they stand, so each must be a valid SVG colour. Name
// becomes part of the two file names, and its length also seeds the patches.
struct Palette {
    const char* Name;
    const char* StripeA;
    const char* StripeB;
    const char* Surround;
    const char* Line;
    float LineOpacity;
    const char* Box; // goal-area accent, or the line colour
    const char* Patch;
    // Zero leaves the patches out altogether, as for Regular; other values are multiplied by 0.6
    // when drawn.
    float PatchOpacity;
    bool Glow;
};

const Palette Palettes[] = {
    {"Regular", "#2e9152", "#27824a", "#0c3a26", "#ffffff", 0.92f, "#ffffff", "#3aa35f", 0.0f, false},
    {"Mud", "#6e5c3b", "#615034", "#2a2116", "#efe6cf", 0.78f, "#efe6cf", "#4a3b24", 0.55f, false},
    {"Sand", "#e4c78b", "#d9ba7b", "#7a5a2e", "#ffffff", 0.95f, "#ffffff", "#f0dcae", 0.6f, false},
    {"Neon", "#151c52", "#10173f", "#060920", "#39f5ff", 1.0f, "#ff3fd0", "#2a3a9a", 0.25f, true},
};

// One decimal is kept, so lengths are exact to a tenth of a picture unit and an opacity of 0.78 is
// written as 0.8.
std::string F(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string Line(float x1, float y1, float x2, float y2, const std::string& stroke) {
    return "<line x1=\"" + F(X(x1)) + "\" y1=\"" + F(Y(y1)) + "\" x2=\"" + F(X(x2)) + "\" y2=\"" + F(Y(y2)) +
           "\" " + stroke + "/>\n";
}

// The strokes come in as ready attribute text, which lets Field draw the same marks twice in
// different widths. The filled spots ignore them and use currentColor, which Field replaces with
// the line colour afterwards.
std::string Markings(const std::string& stroke, const std::string& boxStroke) {
    std::string s;
    const float L = HalfLength, Wd = HalfWidth;
    s += "<rect x=\"" + F(X(-L)) + "\" y=\"" + F(Y(Wd)) + "\" width=\"" + F(2 * L * S) + "\" height=\"" +
         F(2 * Wd * S) + "\" fill=\"none\" " + stroke + "/>\n";
    s += Line(0, Wd, 0, -Wd, stroke);
    s += "<circle cx=\"" + F(X(0)) + "\" cy=\"" + F(Y(0)) + "\" r=\"" + F(CentreCircleRadius * S) +
         "\" fill=\"none\" " + stroke + "/>\n";
    // sx is 1 for the right half and -1 for the left; the shapes below are mirrored through it.
    for (float sx : {1.0f, -1.0f}) {
        float line = sx * L;
        auto box = [&](float depth, float half, const std::string& st) {
            // A rectangle needs its left edge. At the right goal that is the line minus the depth,
            // at the left goal the goal line itself.
            float x0 = sx > 0 ? line - depth : line;
            s += "<rect x=\"" + F(X(x0)) + "\" y=\"" + F(Y(half)) + "\" width=\"" + F(depth * S) +
                 "\" height=\"" + F(2 * half * S) + "\" fill=\"none\" " + st + "/>\n";
        };
        box(PenaltyBoxDepth, PenaltyBoxHalfWidth, stroke);
        box(GoalBoxDepth, GoalBoxHalfWidth, boxStroke);
        // The arc of the penalty box, outside it.
        float spotX = sx * (L - (L - PenaltyBallStart.x));
        float edge = line - sx * PenaltyBoxDepth;
        float dx = std::fabs(edge - spotX);
        // Half the chord that the box edge cuts from the circle round the spot: with radius 5 and
        // distance 3 it is 4. The max keeps the root from a negative number when the circle does
        // not reach the edge; both ends of the arc then coincide and SVG draws nothing.
        float dy = std::sqrt(std::max(0.0f, PenaltyArcRadius * PenaltyArcRadius - dx * dx));
        // The path runs from the upper end to the lower one. Sweep 0 goes anticlockwise on screen
        // and bulges left, which is towards the middle from the right-hand box; the left-hand box
        // needs 1.
        s += "<path d=\"M " + F(X(edge)) + " " + F(Y(dy)) + " A " + F(PenaltyArcRadius * S) + " " +
             F(PenaltyArcRadius * S) + " 0 0 " + (sx > 0 ? "0" : "1") + " " + F(X(edge)) + " " + F(Y(-dy)) +
             "\" fill=\"none\" " + stroke + "/>\n";
        s += "<circle cx=\"" + F(X(spotX)) + "\" cy=\"" + F(Y(0)) + "\" r=\"" + F(0.14f * S) + "\" fill=\"" +
             "currentColor\"/>\n";
        for (float sy : {1.0f, -1.0f}) {
            // Corner arcs.
            float r = 0.8f * S;
            float cx = X(line), cy = Y(sy * Wd);
            // Both ends lie inside the pitch: ax is moved from the corner towards the middle, and
            // by is moved down from a top corner or up from a bottom one. r is already in picture
            // units, so it is not scaled again. The sweep depends on the product of the signs
            // because mirroring one axis reverses the turn and mirroring both restores it.
            float ax = cx - sx * r, by = cy + sy * r;
            s += "<path d=\"M " + F(ax) + " " + F(cy) + " A " + F(r) + " " + F(r) + " 0 0 " +
                 ((sx * sy) > 0 ? "0" : "1") + " " + F(cx) + " " + F(by) + "\" fill=\"none\" " + stroke +
                 "/>\n";
        }
    }
    s += "<circle cx=\"" + F(X(0)) + "\" cy=\"" + F(Y(0)) + "\" r=\"" + F(0.16f * S) +
         "\" fill=\"currentColor\"/>\n";
    return s;
}

std::string Field(const Palette& p) {
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + F(W) + "\" height=\"" + F(H) +
                    "\" viewBox=\"0 0 " + F(W) + " " + F(H) + "\" color=\"" + p.Line + "\">\n";
    s += "<rect x=\"0\" y=\"0\" width=\"" + F(W) + "\" height=\"" + F(H) + "\" rx=\"" + F(0.6f * S) +
         "\" fill=\"" + p.Surround + "\"/>\n";
    // Stripes across the playing area.
    const int stripes = 16;
    // Sixteen equal stripes fill the length between the goal lines. Each is drawn half a picture
    // unit too wide, so rounded coordinates leave no gap, and the next stripe covers the excess.
    float stripe = 2 * HalfLength / stripes;
    for (int i = 0; i < stripes; ++i)
        s += "<rect x=\"" + F(X(-HalfLength + stripe * static_cast<float>(i))) + "\" y=\"" + F(Y(HalfWidth)) +
             "\" width=\"" + F(stripe * S + 0.5f) + "\" height=\"" + F(2 * HalfWidth * S) + "\" fill=\"" +
             (i % 2 ? p.StripeB : p.StripeA) + "\"/>\n";
    // Patches: mud, sand drifts, neon glints.
    if (p.PatchOpacity > 0) {
        // A fixed seed keeps the patches in place from run to run. It follows from the length of
        // the name: Mud gets 3 * 7919 = 23757, while Sand and Neon both get 31676 and share their
        // patch places.
        std::mt19937 random(static_cast<unsigned>(std::string(p.Name).size() * 7919));
        std::uniform_real_distribution<float> ux(-HalfLength + 1, HalfLength - 1),
            uy(-HalfWidth + 1, HalfWidth - 1), ur(0.6f, 2.2f);
        for (int i = 0; i < 26; ++i) {
            float rx = ur(random), ry = rx * 0.6f;
            s += "<ellipse cx=\"" + F(X(ux(random))) + "\" cy=\"" + F(Y(uy(random))) + "\" rx=\"" +
                 F(rx * S) + "\" ry=\"" + F(ry * S) + "\" fill=\"" + p.Patch + "\" fill-opacity=\"" +
                 F(p.PatchOpacity * 0.6f) + "\"/>\n";
        }
    }
    // Vignette at the boards; gradients in picture units, the only ones the picture loader reads.
    s += "<defs><radialGradient id=\"v\" gradientUnits=\"userSpaceOnUse\" cx=\"" + F(X(0)) + "\" cy=\"" +
         F(Y(0)) + "\" r=\"" + F(1.05f * HalfLength * S) +
         "\"><stop offset=\"0.6\" "
         "stop-color=\"#000\" "
         "stop-opacity=\"0\"/><stop offset=\"1\" stop-color=\"#000\" "
         "stop-opacity=\"0.28\"/></radialGradient></defs>\n";
    // The shade covers the playing area and leaves the surround alone. With a radius of 1.05 half
    // lengths, the middle of a goal line lies at 0.95 of the gradient and gets about 0.25 of
    // black; the inner 0.6 stays clear.
    s += "<rect x=\"" + F(X(-HalfLength)) + "\" y=\"" + F(Y(HalfWidth)) + "\" width=\"" +
         F(2 * HalfLength * S) + "\" height=\"" + F(2 * HalfWidth * S) + "\" fill=\"url(#v)\"/>\n";
    // Goal floors with a net.
    for (float sx : {1.0f, -1.0f}) {
        // The left edge of the goal floor: the right goal begins at its goal line, the left one a
        // full depth beyond it.
        float x0 = sx > 0 ? HalfLength : -HalfLength - GoalDepth;
        s += "<rect x=\"" + F(X(x0)) + "\" y=\"" + F(Y(GoalHalfWidth)) + "\" width=\"" + F(GoalDepth * S) +
             "\" height=\"" + F(2 * GoalHalfWidth * S) + "\" fill=\"#000000\" fill-opacity=\"0.35\"/>\n";
        std::string net = "stroke=\"#ffffff\" stroke-opacity=\"0.35\" stroke-width=\"1.5\"";
        // The added 0.01 allows for float rounding, so that a strand due exactly at the far post
        // is not lost. The loop over x does the same for the back of the goal.
        for (float y = -GoalHalfWidth; y <= GoalHalfWidth + 0.01f; y += 0.5f)
            s += Line(x0, y, x0 + GoalDepth, y, net);
        for (float x = 0; x <= GoalDepth + 0.01f; x += 0.43f)
            s += Line(x0 + x, GoalHalfWidth, x0 + x, -GoalHalfWidth, net);
    }
    std::string width = F(LineWidth * S);
    std::string stroke = std::string("stroke=\"") + p.Line + "\" stroke-opacity=\"" + F(p.LineOpacity) +
                         "\" stroke-width=\"" + width + "\"";
    std::string boxStroke = std::string("stroke=\"") + p.Box + "\" stroke-opacity=\"" + F(p.LineOpacity) +
                            "\" stroke-width=\"" + width + "\"";
    if (p.Glow) {
        std::string glow = std::string("stroke=\"") + p.Line + "\" stroke-opacity=\"0.22\" stroke-width=\"" +
                           F(LineWidth * S * 4) + "\"";
        std::string boxGlow = std::string("stroke=\"") + p.Box +
                              "\" stroke-opacity=\"0.22\" stroke-width=\"" + F(LineWidth * S * 4) + "\"";
        // The glow is the same set of marks at four times the width and low opacity. It has to
        // come before the sharp lines, or it would lie over them.
        s += Markings(glow, boxGlow);
    }
    s += Markings(stroke, boxStroke);
    s += "</svg>\n";
    // The search restarts from the beginning after each replacement, so it ends only because the
    // line colours do not contain the word themselves. 12 is the length of currentColor.
    for (size_t at; (at = s.find("currentColor")) != std::string::npos;)
        s.replace(at, 12, p.Line);
    return s;
}

// A 1280x720 canvas with its own units; the pitch layout plays no part here apart from the colours
// shared through the palette.
std::string Background(const Palette& p) {
    const float bw = 64 * 20, bh = 36 * 20;
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + F(bw) + "\" height=\"" + F(bh) +
                    "\" viewBox=\"0 0 " + F(bw) + " " + F(bh) + "\">\n";
    s += "<defs><radialGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" cx=\"" + F(bw / 2) + "\" cy=\"" +
         F(bh / 2) + "\" r=\"" + F(0.65f * bw) + "\"><stop offset=\"0\" stop-color=\"" + p.StripeB +
         "\"/><stop offset=\"1\" stop-color=\"" + p.Surround + "\"/></radialGradient></defs>\n";
    s += "<rect width=\"" + F(bw) + "\" height=\"" + F(bh) + "\" fill=\"url(#g)\"/>\n";
    // This darkens the gradient alone; the crowd comes later and keeps its full colours.
    s += "<rect width=\"" + F(bw) + "\" height=\"" + F(bh) + "\" fill=\"#000\" fill-opacity=\"0.45\"/>\n";
    // The crowd: dots in rows above and below the pitch.
    std::mt19937 random(1234);
    // The generator starts from the same number for each palette and draws in the same order, so
    // the crowd sits in the same places everywhere. Only the fifth colour changes with the
    // palette.
    std::uniform_real_distribution<float> u(0, 1);
    // The factor 4.99 below turns a number from 0 to 1 into an index from 0 to 4. It has to change
    // together with the number of colours.
    const char* crowd[] = {"#ffffff", "#f6b426", "#e9852a", "#9fd8ff", p.Line};
    for (float band : {0.0f, 1.0f}) {
        // The bands take 14 percent of the height each: 0 to 100.8 at the top and 619.2 to 720 at
        // the bottom.
        float y0 = band > 0 ? bh * 0.86f : 0, y1 = band > 0 ? bh : bh * 0.14f;
        for (float y = y0 + 6; y < y1; y += 11)
            for (float x = 4 + u(random) * 6; x < bw; x += 9 + u(random) * 8)
                s += "<circle cx=\"" + F(x) + "\" cy=\"" + F(y + u(random) * 3) + "\" r=\"" +
                     F(1.6f + u(random) * 1.4f) + "\" fill=\"" + crowd[static_cast<int>(u(random) * 4.99f)] +
                     "\" fill-opacity=\"" + F(0.10f + u(random) * 0.18f) + "\"/>\n";
    }
    s += "</svg>\n";
    return s;
}

std::string Ball() {
    std::string s =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">\n"
        "<defs><radialGradient id=\"b\" gradientUnits=\"userSpaceOnUse\" cx=\"46\" cy=\"41\" r=\"96\">"
        "<stop offset=\"0\" "
        "stop-color=\"#ffffff\"/><stop offset=\"0.7\" stop-color=\"#e9ecef\"/><stop offset=\"1\" "
        "stop-color=\"#9aa3ab\"/></radialGradient></defs>\n"
        "<circle cx=\"64\" cy=\"64\" r=\"62\" fill=\"url(#b)\" stroke=\"#2a2f33\" stroke-width=\"3\"/>\n";
    // Corner 0 points straight up when rot is 0, and the others follow clockwise in steps of 72
    // degrees.
    auto pentagon = [&](float cx, float cy, float r, float rot) {
        std::string pts;
        for (int i = 0; i < 5; ++i) {
            float a = rot + static_cast<float>(i) * 2 * 3.14159265f / 5;
            pts += F(cx + r * std::sin(a)) + "," + F(cy - r * std::cos(a)) + " ";
        }
        return "<polygon points=\"" + pts + "\" fill=\"#1f2428\"/>\n";
    };
    s += pentagon(64, 64, 19, 0);
    for (int i = 0; i < 5; ++i) {
        // The outer patches sit halfway between the corners of the middle one, at 36, 108 degrees
        // and so on. The extra half turn points a corner at the centre, 35 units from it, and puts
        // the flat outer side at about 62, the radius of the ball.
        float a = static_cast<float>(i) * 2 * 3.14159265f / 5 + 3.14159265f / 5;
        s += pentagon(64 + 50 * std::sin(a), 64 - 50 * std::cos(a), 15, a + 3.14159265f);
        // Stepping back 36 degrees gives the direction of a corner of the middle pentagon, so the
        // seam starts on that corner, 19 from the centre, and runs out to 42 between two outer
        // patches.
        float b = a - 3.14159265f / 5;
        s += "<line x1=\"" + F(64 + 19 * std::sin(b)) + "\" y1=\"" + F(64 - 19 * std::cos(b)) + "\" x2=\"" +
             F(64 + 42 * std::sin(b)) + "\" y2=\"" + F(64 - 42 * std::cos(b)) +
             "\" stroke=\"#2a2f33\" stroke-width=\"2.5\"/>\n";
    }
    s += "</svg>\n";
    return s;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets = argc > 1 ? argv[1] : ZOLT_ASSETS_DIR;
    std::filesystem::path folder = assets / "Quarnix" / "Game";
    std::filesystem::create_directories(folder);
    // With &= each file is still attempted after an earlier one failed, and one failure is enough
    // to make the exit code 1.
    bool ok = true;
    for (const Palette& p : Palettes) {
        ok &= WriteAsset(folder / (std::string("Field") + p.Name + ".svg"), Field(p));
        ok &= WriteAsset(folder / (std::string("BG") + p.Name + ".svg"), Background(p));
    }
    ok &= WriteAsset(folder / "Ball.svg", Ball());
    std::printf("%s %s\n", ok ? "wrote" : "could not write", folder.string().c_str());
    return ok ? 0 : 1;
}
