/*
 * Projects and measures plane vectors and reads vectors from text. Both parsers rely on SplitParts
 * and convert just the leading parts they need, so extra parts are ignored, while std::stof throws
 * on a part that doesn't start with a number.
 */
#include "utils/VectorUtils.h"

#include <cmath>
#include <limits>
#include <vector>

namespace Quarnix::Utils {

namespace {

std::vector<std::string> SplitParts(const std::string& text) {
    std::string clean;
    for (char c : text)
        if (c != '(' && c != ')' && c != ' ' && c != '{' && c != '}') clean += c;
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = clean.find(',', start);
        // Empty pieces are kept: "1,,3" gives three parts, and an empty text gives one empty part.
        parts.push_back(clean.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

} // namespace

Engine::Vector2 VectorUtils::Project2(Engine::Vector2 v, Engine::Vector2 n) {
    float sqr = n.SqrMagnitude();
    if (sqr < std::numeric_limits<float>::denorm_min()) return {};
    float dot = v.x * n.x + v.y * n.y;
    // Dividing by the squared length means n needn't be a unit vector: v (3, 4) on n (2, 0) gives
    // 6 / 4 * n = (3, 0).
    return n * (dot / sqr);
}

float VectorUtils::Angle(Engine::Vector2 from, Engine::Vector2 to) {
    Engine::Vector2 d = to - from;
    float degrees = std::atan2(d.y, d.x) * 180.0f / 3.14159265358979f;
    // atan2 yields -180 to 180, so straight down comes out as -90 and becomes 270.
    return degrees < 0 ? degrees + 360 : degrees;
}

Engine::Vector2 VectorUtils::ParseVector2(const std::string& text) {
    std::vector<std::string> p = SplitParts(text);
    if (p.size() < 2) return {};
    return {std::stof(p[0]), std::stof(p[1])};
}

Engine::Vector3 VectorUtils::ParseVector3(const std::string& text) {
    std::vector<std::string> p = SplitParts(text);
    if (p.size() < 3) return {};
    return {std::stof(p[0]), std::stof(p[1]), std::stof(p[2])};
}

} // namespace Quarnix::Utils
