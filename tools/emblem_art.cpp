// Writes the team emblems (assets/Tovos/) and the language flags (assets/Flags/) as SVG.
// National teams wear their flag laid out on a round disc; clubs and the premium icons are
// original badges in each team's colours. Every shape is clipped here, in the program, to the
// disc or to the flag's rounded rectangle, because the picture loader draws no clip paths, and
// gradients are given in picture units, the only ones it reads.
// Usage: emblem_art [ASSETS_DIR]
#include "tools/WriteAsset.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

// A point or a vector in picture units, with y growing downwards as in SVG.
struct P {
    double x, y;
};
using Poly = std::vector<P>;

P operator+(P a, P b) {
    return {a.x + b.x, a.y + b.y};
}
P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
P operator*(P a, double s) {
    return {a.x * s, a.y * s};
}
// The sign tells on which side of `a` the vector `b` lies, and it is 0 when they are parallel.
// Clip uses it both for its side test and to find crossings.
double Cross(P a, P b) {
    return a.x * b.y - a.y * b.x;
}

// ---- Shapes -------------------------------------------------------------------------------------

Poly Rect(double x, double y, double w, double h) {
    // Corners run clockwise on screen from the upper left. Negative positions and sizes beyond the
    // picture are fine, since Fill clips them.
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

/// Points on an arc from angle `a0` to `a1` (radians, y downwards: clockwise on screen).
void Arc(Poly& out, P c, double rx, double ry, double a0, double a1, int steps) {
    // Both ends are included, giving `steps` + 1 points. With `a1` below `a0` the arc runs
    // backwards, which is how the bands, mouths and grins below are closed into one outline.
    for (int i = 0; i <= steps; ++i) {
        double a = a0 + (a1 - a0) * i / steps;
        out.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
}

Poly Ellipse(P c, double rx, double ry, int steps = 96) {
    Poly p;
    // Stops one step short of the full turn, as the last point would repeat the first: 96 steps
    // give 96 distinct points.
    Arc(p, c, rx, ry, 0, 2 * Pi * (steps - 1) / steps, steps - 1);
    return p;
}
Poly Circle(P c, double r, int steps = 96) {
    return Ellipse(c, r, r, steps);
}

Poly RoundRect(double x, double y, double w, double h, double r) {
    Poly p;
    // Four quarter arcs, clockwise from the upper right; the straight sides are simply the joins
    // between them. The radius should be at most half the shorter side, or the arcs would cross.
    Arc(p, {x + w - r, y + r}, r, r, -Pi / 2, 0, 8);
    Arc(p, {x + w - r, y + h - r}, r, r, 0, Pi / 2, 8);
    Arc(p, {x + r, y + h - r}, r, r, Pi / 2, Pi, 8);
    Arc(p, {x + r, y + r}, r, r, Pi, 1.5 * Pi, 8);
    return p;
}

/// A star of `n` points; the first points at `angle` (degrees, 0 = right, -90 = up).
Poly Star(P c, double outer, double inner, int n = 5, double angle = -90) {
    Poly p;
    // Outer and inner points alternate, 180 / n degrees apart, so a five-pointed star turns 36
    // degrees per point. Even positions are the tips, which GoldBall and GoldStar rely on.
    for (int i = 0; i < 2 * n; ++i) {
        double a = (angle + 180.0 * i / n) * Pi / 180;
        double r = i % 2 ? inner : outer;
        p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return p;
}
Poly Star5(P c, double outer, double angle = -90) {
    // 0.381966 is (3 - √5) / 2, the inner radius at which the edges of opposite points lie on one
    // straight line, as in a drawn pentagram.
    return Star(c, outer, outer * 0.381966, 5, angle);
}

// Works on its own copy of the polygon. With y downwards, positive degrees turn clockwise on
// screen.
Poly Rotated(Poly p, P c, double degrees) {
    double a = degrees * Pi / 180, ca = std::cos(a), sa = std::sin(a);
    for (P& q : p) {
        P d = q - c;
        q = {c.x + d.x * ca - d.y * sa, c.y + d.x * sa + d.y * ca};
    }
    return p;
}

/// A band of `width` along the segment from `a` to `b`, reaching `extra` past each end.
Poly Band(P a, P b, double width, double extra = 0) {
    P d = b - a;
    double len = std::hypot(d.x, d.y);
    // `u` points along the band and `n` across it. The two ends must differ, as the direction is
    // divided by the length.
    P u = d * (1 / len), n{-u.y, u.x};
    P a2 = a - u * extra, b2 = b + u * extra;
    return {a2 + n * (width / 2), b2 + n * (width / 2), b2 - n * (width / 2), a2 - n * (width / 2)};
}

/// The classic heater shield: flat top, straight sides, a curved point at the foot.
Poly Shield(P c, double w, double h) {
    double x0 = c.x - w / 2, y0 = c.y - h / 2;
    // The straight sides end at 45 % of the height, where the curves begin.
    Poly p{{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h * 0.45}};
    for (int i = 1; i <= 12; ++i) { // right side curving to the point
        double t = i / 12.0;
        // The x offset grows with t² and y with a sine, so the side leaves straight down and bends
        // inwards. At t = 1 it reaches the middle of the foot: w / 2 inwards and the full height
        // down.
        p.push_back({x0 + w - (w / 2) * t * t, y0 + h * 0.45 + h * 0.55 * std::sin(t * Pi / 2)});
    }
    // The left side mirrors the right, walking back up. It starts at 11 because the foot is
    // already in place.
    for (int i = 11; i >= 1; --i) {
        double t = i / 12.0;
        p.push_back({x0 + (w / 2) * t * t, y0 + h * 0.45 + h * 0.55 * std::sin(t * Pi / 2)});
    }
    p.push_back({x0, y0 + h * 0.45});
    return p;
}

// ---- Clipping -----------------------------------------------------------------------------------

/// Sutherland–Hodgman: `subject` (any simple polygon) inside the convex `clip`.
Poly Clip(const Poly& subject, const Poly& clip) {
    if (subject.size() < 3) return {};
    // Twice the signed area of `clip`. Only its sign is used, so the clip polygon may run in
    // either direction.
    double orientation = 0;
    for (size_t i = 0; i < clip.size(); ++i)
        orientation += Cross(clip[i], clip[(i + 1) % clip.size()]);
    Poly out = subject;
    // Each pass cuts away what lies beyond one edge and hands the rest to the next pass. This
    // works only for a convex `clip`, where inside means on the inner side of every edge.
    for (size_t i = 0; i < clip.size() && !out.empty(); ++i) {
        P a = clip[i], b = clip[(i + 1) % clip.size()];
        // Points exactly on the edge count as inside, so a shape that touches the outline is kept.
        auto inside = [&](P p) { return Cross(b - a, p - a) * orientation >= 0; };
        Poly in = std::move(out);
        // A moved-from vector has no guaranteed content, so it is cleared before being filled
        // again.
        out.clear();
        for (size_t j = 0; j < in.size(); ++j) {
            // For the first point the previous one is the last, which closes the polygon.
            P cur = in[j], prev = in[(j + in.size() - 1) % in.size()];
            bool ci = inside(cur), pi = inside(prev);
            if (ci != pi) {
                P e = b - a, d = cur - prev;
                // Solves for the point prev + d · t on the line through `a` and `b`. The two
                // points lie on different sides of the line, so the divisor is not zero.
                double t = Cross(e, a - prev) / Cross(e, d);
                out.push_back(prev + d * t);
            }
            // The crossing is added before the current point, which keeps the outline in order
            // when it re-enters.
            if (ci) out.push_back(cur);
        }
    }
    // Fewer than three points enclose no area; callers test for the empty result and draw nothing.
    return out.size() >= 3 ? out : Poly{};
}

// ---- Pictures -----------------------------------------------------------------------------------

std::string Num(double v) {
    char buf[32];
    // Two decimals are plenty at these sizes and keep the files small.
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    // 12.50 becomes 12.5, and 3.00 becomes 3. and then 3. The loop stops at the point, so the
    // zeros of 100 are not touched.
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.001 is printed as -0.00 and would end up as -0.
    return s == "-0" ? "0" : s;
}

std::string PathData(const Poly& p) {
    std::string d;
    for (size_t i = 0; i < p.size(); ++i)
        d += (i ? " L" : "M") + Num(p[i].x) + " " + Num(p[i].y);
    // Z draws the last side, so polygons do not repeat their first point.
    return d + " Z";
}

/// One picture: shapes clipped to its outline, in painting order.
class Picture {
public:
    // The outline must be convex, because it serves as the clip polygon for the shapes filled
    // below.
    Picture(double w, double h, Poly outline) : _w(w), _h(h), _outline(std::move(outline)) {}

    // Later calls paint over earlier ones. A shape wholly outside the outline adds nothing to the
    // file.
    void Fill(const Poly& shape, const std::string& color, double opacity = 1) {
        Poly c = Clip(shape, _outline);
        if (c.empty()) return;
        _body += "<path d=\"" + PathData(c) + "\" fill=\"" + color + "\"" + Opacity(opacity) + "/>\n";
    }
    /// Shapes filled together with the even-odd rule (rings, crescents, outlined triangles).
    void FillEvenOdd(const std::vector<Poly>& shapes, const std::string& color, double opacity = 1) {
        // The shapes go into one path, since even-odd counts crossings within a single path only;
        // as separate elements the inner shape would be painted over the outer one instead of
        // cutting a hole. Each is clipped alone first, which leaves the counting unchanged.
        std::string d;
        for (const Poly& s : shapes)
            if (Poly c = Clip(s, _outline); !c.empty()) d += PathData(c) + " ";
        if (d.empty()) return;
        _body +=
            "<path d=\"" + d + "\" fill=\"" + color + "\" fill-rule=\"evenodd\"" + Opacity(opacity) + "/>\n";
    }
    void Ring(P c, double outer, double inner, const std::string& color, double opacity = 1) {
        FillEvenOdd({Circle(c, outer, 128), Circle(c, inner, 128)}, color, opacity);
    }
    /// Markup that stays inside the outline by itself (gradients over the whole disc).
    void Raw(const std::string& markup) { _body += markup; }

    // Wraps the markup gathered so far; shapes added afterwards are not in the returned text.
    std::string Svg() const {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(_w) + "\" height=\"" + Num(_h) +
               "\" viewBox=\"0 0 " + Num(_w) + " " + Num(_h) + "\">\n" + _body + "</svg>\n";
    }

private:
    // Full opacity is SVG's default, so the attribute is left out.
    static std::string Opacity(double o) { return o < 1 ? " fill-opacity=\"" + Num(o) + "\"" : ""; }
    double _w, _h;
    Poly _outline;
    std::string _body;
};

// ---- Emblems: a disc of diameter 256 --------------------------------------------------------------

constexpr double D = 256;
const P C{128, 128};
// Two units less than half the picture, which keeps the smoothed edge of the disc away from the
// picture's border.
constexpr double R = 126;

Picture Disc(const std::string& background) {
    // The outline has more points than an ordinary circle, as it forms the visible edge of the
    // whole emblem.
    Picture pic(D, D, Circle(C, R, 180));
    pic.Fill(Rect(0, 0, D, D), background);
    return pic;
}

/// The finish every emblem shares: a darker rim and a soft light from the upper left.
std::string Finish(Picture& pic) {
    // Has to come after all other shapes, or they would cover the rim and the light. The rim lies
    // between radius 119 and 126.
    pic.Ring(C, R, R - 7, "#000000", 0.22);
    // Raw markup is not clipped, so the circle is kept one unit inside the disc. The id must
    // differ from that of any other gradient in the same picture; the gold disc uses its own.
    pic.Raw(
        "<defs><radialGradient id=\"shine\" gradientUnits=\"userSpaceOnUse\" cx=\"92\" cy=\"72\" r=\"184\">"
        "<stop offset=\"0\" stop-color=\"#ffffff\" stop-opacity=\"0.32\"/>"
        "<stop offset=\"0.55\" stop-color=\"#ffffff\" stop-opacity=\"0.06\"/>"
        "<stop offset=\"1\" stop-color=\"#ffffff\" stop-opacity=\"0\"/></radialGradient></defs>\n"
        "<circle cx=\"128\" cy=\"128\" r=\"" +
        Num(R - 1) + "\" fill=\"url(#shine)\"/>\n");
    return pic.Svg();
}

void HorizontalBands(Picture& pic, const std::vector<std::pair<std::string, double>>& bands) {
    // The shares are relative: 1, 2, 1 over 256 units gives bands of 64, 128 and 64.
    double total = 0, y = 0;
    for (const auto& b : bands)
        total += b.second;
    for (const auto& [color, share] : bands) {
        double h = D * share / total;
        // Half a unit of overlap on each side hides the hairline that smoothing would leave
        // between two bands. It also reaches past the picture at the sides, where clipping trims
        // it.
        pic.Fill(Rect(-1, y - 0.5, D + 2, h + 1), color);
        y += h;
    }
}

void VerticalBands(Picture& pic, const std::vector<std::string>& colors) {
    // Equal widths, so three colours give bands of 85.33 units, overlapped like the horizontal
    // ones.
    double w = D / static_cast<double>(colors.size());
    for (size_t i = 0; i < colors.size(); ++i)
        pic.Fill(Rect(static_cast<double>(i) * w - 0.5, -1, w + 1, D + 2), colors[i]);
}

/// `n` vertical stripes across the disc, alternating the two colours.
void Stripes(Picture& pic, int n, const std::string& a, const std::string& b) {
    // With an odd `n` the first colour is on both outer edges, which keeps the disc symmetrical.
    double w = D / n;
    for (int i = 0; i < n; ++i)
        pic.Fill(Rect(i * w - 0.5, -1, w + 1, D + 2), i % 2 ? b : a);
}

// National teams.

std::string Argentina() {
    Picture pic = Disc("#ffffff");
    HorizontalBands(pic, {{"#74acdf", 1}, {"#ffffff", 1}, {"#74acdf", 1}});
    // The Sun of May: straight and wavy rays round a face.
    for (int i = 0; i < 32; ++i) {
        // The first ray points straight up and the others follow every 11.25 degrees.
        double a = i * Pi / 16 - Pi / 2;
        // Even rays are longer and broader than odd ones, standing in for the two kinds.
        double len = i % 2 ? 33 : 39, half = i % 2 ? 0.07 : 0.1;
        // A thin triangle whose base sits at radius 17. The face drawn afterwards has radius 19.5
        // and hides the bases.
        Poly ray{{C.x + 17 * std::cos(a - half * 2.2), C.y + 17 * std::sin(a - half * 2.2)},
                 {C.x + len * std::cos(a), C.y + len * std::sin(a)},
                 {C.x + 17 * std::cos(a + half * 2.2), C.y + 17 * std::sin(a + half * 2.2)}};
        pic.Fill(ray, "#f6b40e");
    }
    // The smaller gold circle on top leaves 1.5 units of this one showing as an outline.
    pic.Fill(Circle(C, 19.5), "#85340a");
    pic.Fill(Circle(C, 18), "#f6b40e");
    pic.Fill(Circle({C.x - 6, C.y - 3}, 2), "#85340a");
    pic.Fill(Circle({C.x + 6, C.y - 3}, 2), "#85340a");
    Poly mouth;
    // With y downwards these angles lie below the centre, so the arc hangs as a smile. The flatter
    // arc back along it leaves a thin crescent.
    Arc(mouth, {C.x, C.y + 3}, 6, 4, 0.15 * Pi, 0.85 * Pi, 10);
    Arc(mouth, {C.x, C.y + 3}, 6, 2.4, 0.85 * Pi, 0.15 * Pi, 10);
    pic.Fill(mouth, "#85340a");
    return Finish(pic);
}

std::string Brazil() {
    Picture pic = Disc("#009c3b");
    pic.Fill({{C.x - 108, C.y}, {C.x, C.y - 72}, {C.x + 108, C.y}, {C.x, C.y + 72}}, "#ffdf00");
    const double g = 46;
    // Kept as a polygon because the band and the stars are clipped to it as well as to the disc.
    Poly globe = Circle(C, g, 128);
    pic.Fill(globe, "#002776");
    // The white band, an arc rising to the right across the globe.
    P centre{C.x + 22, C.y + 118};
    // The distance from the arc's centre to the disc's centre is about 120, so the band runs from
    // about 116 to 125 and passes through the middle of the globe.
    double r0 = std::hypot(C.x - centre.x, C.y - centre.y) - 4, r1 = r0 + 9;
    Poly band;
    // Negative angles lie above the arc's centre. The outer arc is walked back the other way, so
    // the two join into one closed band.
    Arc(band, centre, r0, r0, -Pi * 0.78, -Pi * 0.22, 40);
    Arc(band, centre, r1, r1, -Pi * 0.22, -Pi * 0.78, 40);
    // The band is longer than the globe is wide; clipping to the globe gives its ends the globe's
    // own curve.
    pic.Fill(Clip(band, globe), "#ffffff");
    // A scatter of stars below the band.
    const P stars[] = {{-18, 14}, {-6, 22}, {8, 18},   {20, 8}, {-28, 2},
                       {2, 34},   {16, 30}, {-14, 32}, {28, 22}};
    // Every third star is larger, so the scatter does not look uniform.
    for (int i = 0; i < 9; ++i)
        pic.Fill(Clip(Star5(C + stars[i], i % 3 == 0 ? 3.6 : 2.6), globe), "#ffffff");
    pic.Fill(Clip(Star5({C.x + 6, C.y - 22}, 3.2), globe), "#ffffff");
    return Finish(pic);
}

std::string England() {
    Picture pic = Disc("#ffffff");
    // Each arm is 52 wide and centred on 128, reaching from 102 to 154. The arms run past the disc
    // and are clipped to its edge.
    pic.Fill(Rect(C.x - 26, -1, 52, D + 2), "#ce1124");
    pic.Fill(Rect(-1, C.y - 26, D + 2, 52), "#ce1124");
    return Finish(pic);
}

std::string France() {
    Picture pic = Disc("#ffffff");
    VerticalBands(pic, {"#0055a4", "#ffffff", "#ef4135"});
    return Finish(pic);
}

std::string Germany() {
    Picture pic = Disc("#000000");
    // The shares are equal and cover the whole disc, so the background colour does not show.
    HorizontalBands(pic, {{"#000000", 1}, {"#dd0000", 1}, {"#ffce00", 1}});
    return Finish(pic);
}

/// The Star of David: two outlined triangles of circumradius `r` and stroke `w`.
void StarOfDavid(Picture& pic, P c, double r, double w, const std::string& color) {
    // One triangle points up and the other down.
    for (double start : {-90.0, 90.0}) {
        auto triangle = [&](double rad) {
            Poly t;
            for (int i = 0; i < 3; ++i) {
                double a = (start + 120.0 * i) * Pi / 180;
                t.push_back({c.x + rad * std::cos(a), c.y + rad * std::sin(a)});
            }
            return t;
        };
        // An equilateral triangle's sides lie at half its circumradius, so moving them in by `w`
        // takes 2 · w off the radius. Each triangle is a path of its own; in a shared path the
        // places where the two cross would be cut out.
        pic.FillEvenOdd({triangle(r), triangle(r - 2 * w)}, color);
    }
}

std::string Israel() {
    Picture pic = Disc("#ffffff");
    // Flag 160 high: stripes 25 wide, 15 from each edge; here scaled to the disc.
    const double s = D / 160;
    pic.Fill(Rect(-1, 15 * s, D + 2, 25 * s), "#0038b8");
    pic.Fill(Rect(-1, 120 * s, D + 2, 25 * s), "#0038b8");
    StarOfDavid(pic, C, 27.5 * s, 5.5 * s, "#0038b8");
    return Finish(pic);
}

std::string Italy() {
    Picture pic = Disc("#ffffff");
    VerticalBands(pic, {"#009246", "#ffffff", "#ce2b37"});
    return Finish(pic);
}

std::string Japan() {
    Picture pic = Disc("#ffffff");
    // A diameter of three fifths of the height, here 153.6 units.
    pic.Fill(Circle(C, 0.3 * D, 128), "#bc002d");
    return Finish(pic);
}

std::string Russia() {
    Picture pic = Disc("#ffffff");
    HorizontalBands(pic, {{"#ffffff", 1}, {"#0039a6", 1}, {"#d52b1e", 1}});
    return Finish(pic);
}

std::string SouthKorea() {
    Picture pic = Disc("#ffffff");
    // The flag's own layout at a height of 210, so that the trigrams stay on the disc.
    const double h = 210, tr = h / 4; // taegeuk radius
    // The slope of the diagonal of a 3 by 2 flag, about 33.7 degrees. The taegeuk and the trigrams
    // are both aligned to it.
    const double a = std::atan2(2.0, 3.0);
    P u{std::cos(a), std::sin(a)}; // along the diagonal, upper left to lower right
    P n{u.y, -u.x};                // across it, pointing up and right
    // Taegeuk: red above the S-shaped divide, blue below.
    pic.Fill(Circle(C, tr, 128), "#0047a0");
    Poly red;
    // Half a circle on the `n` side of the diagonal; closing the polygon draws the diagonal
    // itself.
    for (int i = 0; i <= 64; ++i) {
        double t = Pi * i / 64;
        red.push_back(C + u * (tr * std::cos(t)) + n * (tr * std::sin(t)));
    }
    pic.Fill(red, "#cd2e3a");
    // Two half-size circles turn the straight divide into an S: red swells into the blue half at
    // the upper left, blue into the red half at the lower right. They must follow both halves,
    // which they partly cover.
    pic.Fill(Circle(C - u * (tr / 2), tr / 2, 96), "#cd2e3a");
    pic.Fill(Circle(C + u * (tr / 2), tr / 2, 96), "#0047a0");
    // Trigrams: three bars of h/4 by h/24 with gaps of h/48, whole or broken in the middle.
    const double bar = h / 24, gap = h / 48, len = h / 4, brk = h / 24;
    // From the centre of the disc to the middle of a trigram: 52.5 + 26.25 + 17.5 = 96.25. The
    // outer bars end at 113.75, inside the disc's 126.
    const double dist = tr + h / 8 + (3 * bar + 2 * gap) / 2;
    // A direction from the centre and the pattern of its three bars.
    struct Trigram {
        P Dir;
        bool Broken[3]; // from the centre outwards
    };
    const Trigram trigrams[] = {
        {u * -1, {false, false, false}}, // geon, upper hoist
        {u, {true, true, true}},         // gon, lower fly
        {n, {true, false, true}},        // gam, upper fly
        {n * -1, {false, true, false}},  // ri, lower hoist
    };
    for (const Trigram& t : trigrams) {
        // The bars lie across the direction in which the trigram is placed.
        P along{-t.Dir.y, t.Dir.x};
        for (int i = 0; i < 3; ++i) {
            // Centre line of bar `i`, from the inside out: 83.125, 96.25 and 109.375.
            double off = dist - (3 * bar + 2 * gap) / 2 + bar / 2 + i * (bar + gap);
            P mid = C + t.Dir * off;
            if (!t.Broken[i]) {
                pic.Fill(Band(mid - along * (len / 2), mid + along * (len / 2), bar), "#000000");
            } else {
                // A broken bar is two pieces of 21.875 with a gap of 8.75, together as long as a
                // whole one.
                pic.Fill(Band(mid - along * (len / 2), mid - along * (brk / 2), bar), "#000000");
                pic.Fill(Band(mid + along * (brk / 2), mid + along * (len / 2), bar), "#000000");
            }
        }
    }
    return Finish(pic);
}

std::string Spain() {
    Picture pic = Disc("#aa151b");
    // The middle band has double weight and so takes half the height.
    HorizontalBands(pic, {{"#aa151b", 1}, {"#f1bf00", 2}, {"#aa151b", 1}});
    return Finish(pic);
}

std::string Turkey() {
    Picture pic = Disc("#e30a17");
    // The flag's proportions for a height G; the crescent and star centred as a group.
    const double g = 236;
    // The crescent and star are placed along the flag's length in units of its height. Taking 0.63
    // as the middle moves the pair onto the centre of the disc.
    const double groupCentre = 0.63 * g;
    auto at = [&](double x) { return P{C.x + (x - groupCentre), C.y}; };
    pic.Fill(Circle(at(0.53125 * g), 0.25 * g, 128), "#ffffff");
    // Painted in the background red, a smaller circle shifted 14.75 to the right turns the white
    // one into a crescent. Its colour must stay equal to the disc's.
    pic.Fill(Circle(at(0.59375 * g), 0.2 * g, 128), "#e30a17");
    // An angle of 180 turns one point of the star to the left, towards the crescent.
    pic.Fill(Star5(at(0.854 * g), 0.125 * g, 180), "#ffffff");
    return Finish(pic);
}

std::string USA() {
    Picture pic = Disc("#ffffff");
    const double stripe = D / 13;
    // Only the seven red stripes are drawn; the white ones are the background showing between
    // them.
    for (int i = 0; i < 13; i += 2)
        pic.Fill(Rect(-1, i * stripe, D + 2, stripe), "#b22234");
    // The blue field is seven stripes high, so its lower edge meets the edge of a red stripe. It
    // is drawn after the stripes to cover them.
    const double cw = 0.56 * D, ch = 7 * stripe;
    pic.Fill(Rect(-1, -1, cw + 1, ch + 1), "#3c3b6e");
    // Fifty stars: nine rows of six and five.
    const double sx = cw / 12, sy = ch / 10;
    // Even rows have stars in columns 0 to 10 and odd rows in 1 to 9, so 5 · 6 + 4 · 5 = 50. Those
    // near the picture's corner lie outside the disc and are dropped by the clipping.
    for (int row = 0; row < 9; ++row)
        for (int col = row % 2; col < 11; col += 2)
            pic.Fill(Star5({sx * (col + 1), sy * (row + 1)}, sy * 0.42), "#ffffff");
    return Finish(pic);
}

// Clubs: original badges in the clubs' colours.

std::string Atletico() {
    Picture pic = Disc("#ffffff");
    Stripes(pic, 7, "#cb3524", "#ffffff");
    pic.Fill(Rect(-1, -1, D + 2, 96), "#272e61");
    // Runs from 92 to 100 and so covers the lower edge of the blue field at 95.
    pic.Fill(Rect(-1, 92, D + 2, 8), "#ffffff");
    for (double x : {-34.0, 0.0, 34.0})
        pic.Fill(Star5({C.x + x, x == 0 ? 48.0 : 56.0}, x == 0 ? 20 : 14), "#ffffff");
    // The middle star was placed 8 units higher than its neighbours and made larger, which follows
    // the curve of the disc.
    return Finish(pic);
}

std::string Barcelona() {
    Picture pic = Disc("#004d98");
    Stripes(pic, 5, "#004d98", "#a50044");
    pic.Ring(C, 72, 62, "#edbb00");
    // Four units smaller than the ring's inner edge, so a thin line of the stripes stays visible
    // between them.
    pic.Fill(Circle(C, 58, 128), "#a50044");
    // A star standing on two points reaches further up than down, here 40 against about 32, so it
    // is lowered a little to look centred.
    pic.Fill(Star5({C.x, C.y + 3}, 40), "#edbb00");
    return Finish(pic);
}

std::string Bayern() {
    Picture pic = Disc("#dc052d");
    // A white band edged in blue across the middle, a red ball on a white disc at its centre.
    pic.Fill(Rect(-1, C.y - 34, D + 2, 68), "#0066b2");
    // Twelve units narrower than the blue band beneath it, which leaves a blue edge of 6 on each
    // side. The two circles that follow make the same edge round the centre.
    pic.Fill(Rect(-1, C.y - 28, D + 2, 56), "#ffffff");
    pic.Fill(Circle(C, 58, 128), "#0066b2");
    pic.Fill(Circle(C, 52, 128), "#ffffff");
    // A red-panelled ball in the white disc.
    Poly ball = Circle(C, 40, 128);
    // Corners lie at distance `r`, the first one at `angle` in degrees.
    auto pentagon = [](P c, double r, double angle) {
        Poly p;
        for (int i = 0; i < 5; ++i) {
            double a = (angle + 72 * i) * Pi / 180;
            p.push_back(c + P{std::cos(a), std::sin(a)} * r);
        }
        return p;
    };
    pic.Fill(pentagon(C, 14, -90), "#dc052d");
    for (int i = 0; i < 5; ++i) {
        // `a` points to a corner of the middle panel and `b` halfway to the next corner, 36
        // degrees on.
        double a = (-90 + 72 * i) * Pi / 180, b = a + Pi / 5;
        P dir{std::cos(a), std::sin(a)};
        // Starts at 13, just inside the panel's corner at 14, so no gap shows where they meet.
        pic.Fill(Band(C + dir * 13, C + dir * 27, 3.5), "#dc052d");
        // The outer panels are centred at 42, beyond the ball's radius of 40, and are cut to its
        // edge. Adding 180 degrees turns one corner towards the middle.
        pic.Fill(Clip(pentagon(C + P{std::cos(b), std::sin(b)} * 42, 14, b * 180 / Pi + 180), ball),
                 "#dc052d");
    }
    for (double x : {-84.0, 84.0})
        pic.Fill(Star5({C.x + x, C.y - 62}, 13), "#ffffff");
    return Finish(pic);
}

std::string Chelsea() {
    Picture pic = Disc("#034694");
    pic.Ring(C, 108, 100, "#ffffff");
    // A white chevron with a gold star above it.
    pic.Fill({{C.x - 70, C.y - 4},
              {C.x, C.y + 56},
              {C.x + 70, C.y - 4},
              {C.x + 70, C.y + 24},
              {C.x, C.y + 84},
              {C.x - 70, C.y + 24}},
             "#ffffff");
    // The polygon drawn above is concave at its notch, which Clip accepts for a shape but not for
    // an outline.
    pic.Fill(Star5({C.x, C.y - 38}, 34), "#dba111");
    pic.Fill(Star5({C.x - 58, C.y - 44}, 12), "#ee242c");
    pic.Fill(Star5({C.x + 58, C.y - 44}, 12), "#ee242c");
    return Finish(pic);
}

std::string Inter() {
    Picture pic = Disc("#000000");
    Stripes(pic, 7, "#0068a8", "#000000");
    pic.Ring(C, 66, 57, "#c9a13b");
    // Partly transparent, so the stripes stay faintly visible but no longer compete with the star.
    pic.Fill(Circle(C, 57, 128), "#000000", 0.55);
    pic.Fill(Star5({C.x, C.y + 3}, 42), "#c9a13b");
    return Finish(pic);
}

std::string Juventus() {
    Picture pic = Disc("#ffffff");
    Stripes(pic, 7, "#000000", "#ffffff");
    pic.Fill(Shield({C.x, C.y + 4}, 112, 134), "#ffffff");
    // Sixteen units smaller in both directions on the same centre, which leaves a white border of
    // 8 at the sides, the top and the foot.
    pic.Fill(Shield({C.x, C.y + 4}, 96, 118), "#000000");
    pic.Fill(Star5({C.x, C.y - 6}, 34), "#d4af37");
    return Finish(pic);
}

std::string Liverpool() {
    Picture pic = Disc("#c8102e");
    // A white river wave across the lower half, a gold star over it.
    Poly wave;
    // The top edge from left to right, starting and ending outside the picture so that the cut
    // ends do not show. The sine makes two full waves over 256 units.
    for (int i = 0; i <= 64; ++i) {
        double x = -4 + (D + 8) * i / 64;
        wave.push_back({x, 150 + 12 * std::sin(x / D * 4 * Pi)});
    }
    // The lower edge, 22 units further down and walked back from right to left, which closes the
    // ribbon.
    for (int i = 64; i >= 0; --i) {
        double x = -4 + (D + 8) * i / 64;
        wave.push_back({x, 172 + 12 * std::sin(x / D * 4 * Pi)});
    }
    pic.Fill(wave, "#ffffff");
    pic.Fill(Star5({C.x, 92}, 48), "#f6eb61");
    pic.Fill(Star5({C.x, 92}, 30), "#00b2a9");
    return Finish(pic);
}

std::string ManchesterCity() {
    Picture pic = Disc("#6cabdd");
    pic.Fill(Rect(-1, 150, D + 2, 110), "#1c2c5b");
    for (int k = 0; k < 3; ++k) {
        Poly wave;
        // Three ribbons 22 units apart, at 170, 192 and 214, over the dark field that begins at
        // 150.
        double y = 170 + k * 22;
        for (int i = 0; i <= 48; ++i) {
            double x = -4 + (D + 8) * i / 48;
            wave.push_back({x, y + 5 * std::sin(x / D * 6 * Pi)});
        }
        for (int i = 48; i >= 0; --i) {
            double x = -4 + (D + 8) * i / 48;
            // The same wave 7 units lower, in reverse order, so each ribbon keeps an even height.
            wave.push_back({x, y + 7 + 5 * std::sin(x / D * 6 * Pi)});
        }
        pic.Fill(wave, "#ffffff", 0.85);
    }
    pic.Ring({C.x, 88}, 46, 38, "#1c2c5b");
    pic.Fill(Star5({C.x, 90}, 32), "#ffc659");
    return Finish(pic);
}

std::string ManchesterUnited() {
    Picture pic = Disc("#da291c");
    // Reaches to the edge of the disc, so Finish darkens its outer part.
    pic.Ring(C, R, 106, "#111111");
    pic.Ring(C, 100, 95, "#fbe122");
    pic.Fill(Star(C, 70, 40, 8, -90), "#111111");
    // Smaller than the black star in both radii, so the black one shows as a border round each
    // point.
    pic.Fill(Star(C, 58, 30, 8, -90), "#fbe122");
    pic.Fill(Circle(C, 20), "#da291c");
    return Finish(pic);
}

std::string Milan() {
    Picture pic = Disc("#000000");
    Stripes(pic, 9, "#fb090b", "#000000");
    pic.Fill(Circle(C, 60, 128), "#ffffff");
    pic.Fill(Circle(C, 52, 128), "#000000");
    // A crown of five points.
    Poly crown{{C.x - 34, C.y + 24}, {C.x - 38, C.y - 22}, {C.x - 20, C.y - 2},
               {C.x - 10, C.y - 32}, {C.x, C.y - 6},       {C.x + 10, C.y - 32},
               {C.x + 20, C.y - 2},  {C.x + 38, C.y - 22}, {C.x + 34, C.y + 24}};
    pic.Fill(crown, "#fb090b");
    // Starts 4 units below the crown's foot, so the band reads as a separate piece.
    pic.Fill(Rect(C.x - 34, C.y + 28, 68, 8), "#fb090b");
    return Finish(pic);
}

std::string ParisSaintGermain() {
    Picture pic = Disc("#004170");
    pic.Fill(Rect(C.x - 44, -1, 88, D + 2), "#ffffff");
    // Ten units narrower on each side than the white one below it, which remains as two white
    // edges.
    pic.Fill(Rect(C.x - 34, -1, 68, D + 2), "#da291c");
    pic.Fill(Circle(C, 40, 96), "#004170");
    // Lies on the outermost 6 units of the blue circle, so both end at radius 40.
    pic.Ring(C, 40, 34, "#ffffff");
    pic.Fill(Star5({C.x, C.y + 2}, 24), "#ffffff");
    return Finish(pic);
}

std::string RealMadrid() {
    Picture pic = Disc("#ffffff");
    // Both ends are outside the picture, so the band crosses the whole disc and takes its edge
    // from the clipping.
    pic.Fill(Band({-20, 230}, {276, 26}, 46), "#3d195b");
    pic.Ring(C, 108, 99, "#febe10");
    pic.Fill(Star5({C.x - 2, C.y + 2}, 44), "#febe10");
    pic.Fill(Star5({C.x - 2, C.y + 2}, 28), "#ffffff");
    return Finish(pic);
}

// Premium icons.

void GoldDisc(Picture& pic) {
    // Not clipped either; it uses exactly the radius of the outline. It must be the first thing in
    // the picture, as it covers the whole disc.
    pic.Raw(
        "<defs><radialGradient id=\"gold\" gradientUnits=\"userSpaceOnUse\" cx=\"102\" cy=\"90\" r=\"192\">"
        "<stop offset=\"0\" stop-color=\"#fff6c4\"/><stop offset=\"0.5\" stop-color=\"#f5c842\"/>"
        "<stop offset=\"1\" stop-color=\"#c48a12\"/></radialGradient></defs>\n"
        "<circle cx=\"128\" cy=\"128\" r=\"" +
        Num(R) + "\" fill=\"url(#gold)\"/>\n");
}

std::string GoldBall() {
    // Built without Disc, since the gradient takes the place of a plain background.
    Picture pic(D, D, Circle(C, R, 180));
    GoldDisc(pic);
    // A ball's panels pressed into the gold.
    const std::string ink = "#9c6b0c";
    Poly pentagon = Star(C, 30, 30 * std::cos(Pi / 5), 5, -90);
    Poly penta;
    // Takes every second point, the five tips, which form a regular pentagon. The star's inner
    // radius therefore has no effect on the result.
    for (size_t i = 0; i < pentagon.size(); i += 2)
        penta.push_back(pentagon[i]);
    pic.Fill(penta, ink, 0.75);
    for (int i = 0; i < 5; ++i) {
        double a = (-90 + 72 * i) * Pi / 180;
        P tip = C + P{std::cos(a), std::sin(a)} * 30;
        P out = C + P{std::cos(a), std::sin(a)} * 78;
        // The seams begin on the corners of the middle panel and run out to radius 78.
        pic.Fill(Band(tip, out, 5), ink, 0.6);
        Poly outer;
        double b = a + 36 * Pi / 180;
        P oc = C + P{std::cos(b), std::sin(b)} * 104;
        for (int k = 0; k < 5; ++k) {
            // The first corner points back to the centre of the disc, at 104 - 26 = 78, the same
            // distance at which the seams end.
            double ak = b + Pi + k * 72 * Pi / 180;
            outer.push_back(oc + P{std::cos(ak), std::sin(ak)} * 26);
        }
        pic.Fill(outer, ink, 0.75);
    }
    // Drawn over the outer panels, which reach under it.
    pic.Ring(C, R, R - 9, "#8a5c0b", 0.9);
    return Finish(pic);
}

std::string GoldCrown() {
    Picture pic = Disc("#3b1f6b");
    pic.Ring(C, 110, 100, "#f2c230");
    Poly crown{{C.x - 62, C.y + 34}, {C.x - 70, C.y - 34}, {C.x - 34, C.y - 4}, {C.x, C.y - 52},
               {C.x + 34, C.y - 4},  {C.x + 70, C.y - 34}, {C.x + 62, C.y + 34}};
    pic.Fill(crown, "#f2c230");
    pic.Fill(Rect(C.x - 62, C.y + 40, 124, 16), "#f2c230");
    // Each jewel is centred 4 units above a tip of the crown and so covers the sharp end.
    for (P jewel : {P{-70, -38}, P{0, -56}, P{70, -38}})
        pic.Fill(Circle(C + jewel, 8), "#f2c230");
    pic.Fill(Circle({C.x, C.y + 14}, 9), "#e0243b");
    pic.Fill(Circle({C.x - 34, C.y + 18}, 6), "#2bb6e8");
    pic.Fill(Circle({C.x + 34, C.y + 18}, 6), "#2bb6e8");
    return Finish(pic);
}

std::string GoldStar() {
    Picture pic = Disc("#0e1a3a");
    pic.Ring(C, 108, 99, "#f2c230");
    // A faceted star: each point lit on one side and shaded on the other.
    Poly star = Star5({C.x, C.y + 6}, 78);
    P centre{C.x, C.y + 6};
    // The outline alternates tips and notches, so the triangles alternate too: the one after a tip
    // is light and the one before it dark. Changing the order of points in Star would swap the
    // lighting.
    for (size_t i = 0; i < star.size(); ++i) {
        P a = star[i], b = star[(i + 1) % star.size()];
        pic.Fill({centre, a, b}, i % 2 ? "#c8901e" : "#ffd84a");
    }
    return Finish(pic);
}

std::string Devil() {
    Picture pic = Disc("#b3121f");
    pic.Fill(Circle(C, 100, 128), "#d81e2c");
    // Horns, a pointed face, slanted eyes and a grin.
    pic.Fill({{C.x - 56, C.y - 30}, {C.x - 76, C.y - 92}, {C.x - 28, C.y - 52}}, "#1a0a0c");
    pic.Fill({{C.x + 56, C.y - 30}, {C.x + 76, C.y - 92}, {C.x + 28, C.y - 52}}, "#1a0a0c");
    Poly face;
    // From π to 2π is the upper half, with y downwards. The three points that follow add the
    // cheeks and the chin.
    Arc(face, {C.x, C.y - 6}, 64, 56, Pi, 2 * Pi, 24);
    face.push_back({C.x + 52, C.y + 40});
    face.push_back({C.x, C.y + 86});
    face.push_back({C.x - 52, C.y + 40});
    pic.Fill(face, "#1a0a0c");
    pic.Fill({{C.x - 42, C.y - 22}, {C.x - 8, C.y - 6}, {C.x - 36, C.y + 2}}, "#ffd200");
    pic.Fill({{C.x + 42, C.y - 22}, {C.x + 8, C.y - 6}, {C.x + 36, C.y + 2}}, "#ffd200");
    Poly grin;
    // Both arcs share a centre and a width but differ in height, 30 and 12, so they form a
    // crescent that is thickest in the middle.
    Arc(grin, {C.x, C.y + 22}, 38, 30, 0.1 * Pi, 0.9 * Pi, 20);
    Arc(grin, {C.x, C.y + 22}, 38, 12, 0.9 * Pi, 0.1 * Pi, 20);
    pic.Fill(grin, "#ffffff");
    return Finish(pic);
}

std::string Fist() {
    Picture pic = Disc("#ff7a00");
    pic.Fill(Circle(C, 98, 128), "#ff9b2e");
    const std::string skin = "#fdf3e7", line = "#5a2a00";
    // The wrist, the back of the hand, four curled fingers and the thumb across them.
    pic.Fill(RoundRect(C.x - 30, C.y + 46, 60, 60, 6), line);
    // Each part is drawn twice, dark and then smaller in the skin colour, which leaves the
    // outline. Later parts cover earlier ones, so the order runs from the wrist at the back to the
    // thumb in front.
    pic.Fill(RoundRect(C.x - 25, C.y + 46, 50, 56, 5), skin);
    pic.Fill(RoundRect(C.x - 54, C.y - 22, 108, 76, 18), line);
    pic.Fill(RoundRect(C.x - 49, C.y - 17, 98, 66, 14), skin);
    for (int i = 0; i < 4; ++i) {
        // Four fingers of 28 side by side span 112 units, from 72 to 184. Inside each, 4 units of
        // outline remain on every side.
        double x = C.x - 56 + i * 28;
        pic.Fill(RoundRect(x, C.y - 62, 28, 48, 13), line);
        pic.Fill(RoundRect(x + 4, C.y - 58, 20, 40, 9), skin);
    }
    pic.Fill(RoundRect(C.x - 58, C.y - 14, 74, 28, 13), line);
    pic.Fill(RoundRect(C.x - 54, C.y - 10, 66, 20, 9), skin);
    return Finish(pic);
}

std::string Lion() {
    Picture pic = Disc("#2b1d12");
    pic.Fill(Star(C, 104, 78, 18, -90), "#b5521b");
    // Eighteen points are 20 degrees apart, so a start 10 degrees later puts these tips between
    // those of the darker mane behind.
    pic.Fill(Star(C, 88, 66, 18, -80), "#d9772a");
    pic.Fill(Circle({C.x - 42, C.y - 44}, 16), "#e9a43a");
    pic.Fill(Circle({C.x + 42, C.y - 44}, 16), "#e9a43a");
    // Drawn after the ears, so that only their outer parts show.
    pic.Fill(Ellipse({C.x, C.y + 4}, 56, 62), "#f2b548");
    pic.Fill(Ellipse({C.x - 22, C.y - 12}, 8, 10), "#2b1d12");
    pic.Fill(Ellipse({C.x + 22, C.y - 12}, 8, 10), "#2b1d12");
    pic.Fill(Ellipse({C.x - 14, C.y + 30}, 18, 14), "#fff4dc");
    pic.Fill(Ellipse({C.x + 14, C.y + 30}, 18, 14), "#fff4dc");
    pic.Fill({{C.x - 14, C.y + 10}, {C.x + 14, C.y + 10}, {C.x, C.y + 26}}, "#5a2e14");
    return Finish(pic);
}

std::string Skull() {
    Picture pic = Disc("#17171c");
    const std::string bone = "#f1ede2", dark = "#17171c";
    // Crossed bones behind the skull.
    for (double angle : {35.0, -35.0}) {
        // Turned about the bone's own middle at C.y + 43, so the two bones cross there.
        pic.Fill(Rotated(RoundRect(C.x - 96, C.y + 34, 192, 18, 9), {C.x, C.y + 43}, angle), bone);
        // Two round knobs at each end, 9 units to either side of the bone's axis. They are placed
        // by the same angle as the bone, as they are not rotated with it.
        for (double side : {-1.0, 1.0})
            for (double off : {-9.0, 9.0}) {
                double a = angle * Pi / 180;
                P end = P{C.x, C.y + 43} + P{std::cos(a), std::sin(a)} * (96 * side);
                P across{-std::sin(a), std::cos(a)};
                pic.Fill(Circle(end + across * off, 12), bone);
            }
    }
    pic.Fill(Circle({C.x, C.y - 18}, 62, 128), bone);
    // The jaw overlaps the round head in the same colour, so no seam shows between them.
    pic.Fill(RoundRect(C.x - 36, C.y + 20, 72, 44, 10), bone);
    pic.Fill(Ellipse({C.x - 24, C.y - 10}, 17, 19), dark);
    pic.Fill(Ellipse({C.x + 24, C.y - 10}, 17, 19), dark);
    pic.Fill({{C.x, C.y + 12}, {C.x - 9, C.y + 28}, {C.x + 9, C.y + 28}}, dark);
    // Five thin gaps, 12 apart, from C.x - 24 to C.x + 24. They end at C.y + 64, level with the
    // lower edge of the jaw.
    for (int i = -2; i <= 2; ++i)
        pic.Fill(Rect(C.x + i * 12 - 1.5, C.y + 40, 3, 24), dark);
    return Finish(pic);
}

// ---- Language flags: each flag at its own proportions, corners rounded ------------------------------

Picture FlagPicture(double w, double h) {
    // The corner radius is 6 % of the height, so flags of different sizes look alike. Frame
    // repeats the same figure and must change with it.
    return Picture(w, h, RoundRect(0, 0, w, h, h * 0.06));
}

// Called last, so the edge lies over the flag's colours. Its inner corners are tighter by the same
// 1.5 units as the inset, which keeps the line equally thick round the corners.
std::string Frame(Picture& pic, double w, double h) {
    // A hairline edge, so that white flags stand out on white.
    pic.FillEvenOdd({RoundRect(0, 0, w, h, h * 0.06), RoundRect(1.5, 1.5, w - 3, h - 3, h * 0.06 - 1.5)},
                    "#000000", 0.18);
    return pic.Svg();
}

std::string UnitedKingdom() {
    const double w = 240, h = 120, s = w / 60; // the flag's 60 × 30 construction
    Picture pic = FlagPicture(w, h);
    pic.Fill(Rect(0, 0, w, h), "#012169");
    // The point where the arms of the saltire and the cross meet.
    P c{30 * s, 15 * s};
    const P corners[] = {{0, 0}, {60 * s, 0}, {60 * s, 30 * s}, {0, 30 * s}};
    // Each arm runs 16 units past its corner, so its square end is cut off by the flag's outline.
    for (const P& corner : corners)
        pic.Fill(Band(c, corner, 6 * s, 4 * s), "#ffffff");
    // The red saltire, counterchanged: in each arm it lies on the side that turns clockwise
    // (below the white in the upper hoist), so the broad white is uppermost at the hoist.
    for (const P& corner : corners) {
        P d = corner - c;
        double len = std::hypot(d.x, d.y);
        // Perpendicular to the arm. Its sign decides the side on which the red lies: for the upper
        // left arm it points down and to the left.
        P u = d * (1 / len), n{u.y, -u.x};
        P far = corner + u * (4 * s);
        // The red starts on the middle line and is 8 wide, while the white reaches 12 to each
        // side. That leaves 12 of white on one side and 4 on the other.
        pic.Fill({c, far, far + n * (2 * s), c + n * (2 * s)}, "#c8102e");
    }
    // The cross is drawn after the saltire and covers its middle. The white is 40 wide and the red
    // 24, so 8 units of white edge the red.
    pic.Fill(Rect(25 * s, 0, 10 * s, h), "#ffffff");
    pic.Fill(Rect(0, 10 * s, w, 10 * s), "#ffffff");
    pic.Fill(Rect(27 * s, 0, 6 * s, h), "#c8102e");
    pic.Fill(Rect(0, 12 * s, w, 6 * s), "#c8102e");
    return Frame(pic, w, h);
}

std::string IsraelFlag() {
    // The scale is 1 here, so the flag's own measurements are used as they are, 160 high.
    const double h = 160, w = 220, s = h / 160;
    Picture pic = FlagPicture(w, h);
    pic.Fill(Rect(0, 0, w, h), "#ffffff");
    pic.Fill(Rect(0, 15 * s, w, 25 * s), "#0038b8");
    pic.Fill(Rect(0, 120 * s, w, 25 * s), "#0038b8");
    StarOfDavid(pic, {w / 2, h / 2}, 27.5 * s, 5.5 * s, "#0038b8");
    return Frame(pic, w, h);
}

std::string SpainFlag() {
    const double w = 240, h = 160;
    Picture pic = FlagPicture(w, h);
    pic.Fill(Rect(0, 0, w, h), "#aa151b");
    // The yellow takes the middle half, leaving a quarter of red above and below.
    pic.Fill(Rect(0, h / 4, w, h / 2), "#f1bf00");
    return Frame(pic, w, h);
}

std::string GermanyFlag() {
    const double w = 240, h = 144;
    Picture pic = FlagPicture(w, h);
    // Half a unit too high on purpose: the next band covers the excess, and no gap shows at the
    // join. The last band ends at the edge and needs none.
    pic.Fill(Rect(0, 0, w, h / 3 + 0.5), "#000000");
    pic.Fill(Rect(0, h / 3, w, h / 3 + 0.5), "#dd0000");
    pic.Fill(Rect(0, 2 * h / 3, w, h / 3), "#ffce00");
    return Frame(pic, w, h);
}

std::string FranceFlag() {
    const double w = 240, h = 160;
    Picture pic = FlagPicture(w, h);
    // The same overlap as in the horizontal flag, here to the right.
    pic.Fill(Rect(0, 0, w / 3 + 0.5, h), "#0055a4");
    pic.Fill(Rect(w / 3, 0, w / 3 + 0.5, h), "#ffffff");
    pic.Fill(Rect(2 * w / 3, 0, w / 3, h), "#ef4135");
    return Frame(pic, w, h);
}

// One file to write: the folder under the assets, the file name without its ending, and the
// function that draws it.
struct Asset {
    const char* Folder;
    const char* Name;
    std::function<std::string()> Make;
};

} // namespace

int main(int argc, char** argv) {
    // Without an argument the folder fixed at build time is used.
    std::filesystem::path assets = argc > 1 ? argv[1] : ZOLT_ASSETS_DIR;
    // Names become file names exactly as spelled, capitals included, which matters on file systems
    // that tell case apart.
    const Asset list[] = {
        {"Tovos", "tovo_flag_Argentina", Argentina},
        {"Tovos", "tovo_flag_Brazil", Brazil},
        {"Tovos", "tovo_flag_England", England},
        {"Tovos", "tovo_flag_France", France},
        {"Tovos", "tovo_flag_Germany", Germany},
        {"Tovos", "tovo_flag_Israel", Israel},
        {"Tovos", "tovo_flag_Italy", Italy},
        {"Tovos", "tovo_flag_Japan", Japan},
        {"Tovos", "tovo_flag_Russia", Russia},
        {"Tovos", "tovo_flag_SouthKorea", SouthKorea},
        {"Tovos", "tovo_flag_Spain", Spain},
        {"Tovos", "tovo_flag_Turkey", Turkey},
        {"Tovos", "tovo_flag_USA", USA},
        {"Tovos", "tovo_club_Atletico", Atletico},
        {"Tovos", "tovo_club_Barcelona", Barcelona},
        {"Tovos", "tovo_club_Bayern", Bayern},
        {"Tovos", "tovo_club_Chelsea", Chelsea},
        {"Tovos", "tovo_club_Inter", Inter},
        {"Tovos", "tovo_club_Juventus", Juventus},
        {"Tovos", "tovo_club_Liverpool", Liverpool},
        {"Tovos", "tovo_club_ManchesterCity", ManchesterCity},
        {"Tovos", "tovo_club_ManchesterUnited", ManchesterUnited},
        {"Tovos", "tovo_club_Milan", Milan},
        {"Tovos", "tovo_club_ParisSaintGermain", ParisSaintGermain},
        {"Tovos", "tovo_club_RealMadrid", RealMadrid},
        {"Tovos", "tovo_gold_ball", GoldBall},
        {"Tovos", "tovo_gold_crown", GoldCrown},
        {"Tovos", "tovo_gold_star", GoldStar},
        {"Tovos", "tovo_icon_devil", Devil},
        {"Tovos", "tovo_Icon_fist", Fist},
        {"Tovos", "tovo_icon_lion", Lion},
        {"Tovos", "tovo_icon_skull", Skull},
        {"Flags", "English", UnitedKingdom},
        {"Flags", "Hebrew", IsraelFlag},
        {"Flags", "Spanish", SpainFlag},
        {"Flags", "German", GermanyFlag},
        {"Flags", "French", FranceFlag},
    };
    bool ok = true;
    for (const Asset& a : list) {
        std::filesystem::path folder = assets / a.Folder;
        // Does nothing when the folder is already there, so repeated runs are fine.
        std::filesystem::create_directories(folder);
        // Existing files are overwritten. A failed write is remembered but does not stop the loop,
        // so the remaining pictures are still written.
        ok &= WriteAsset(folder / (std::string(a.Name) + ".svg"), a.Make());
    }
    std::printf("%s %zu pictures under %s\n", ok ? "wrote" : "could not write", std::size(list),
                assets.string().c_str());
    // A single failed file is enough to make the exit code 1.
    return ok ? 0 : 1;
}
