#pragma once

#include "engine/Math.h"

#include <string>

namespace Quarnix::Utils {

class VectorUtils {
public:
    static Engine::Vector2 ToVector2(Engine::Vector3 v) { return {v.x, v.y}; }
    static Engine::Vector3 ToVector3(Engine::Vector2 v) { return {v.x, v.y, 0}; }
    /// x and y exactly equal.
    static bool EqualsByVector2(Engine::Vector3 a, Engine::Vector3 b) { return a.x == b.x && a.y == b.y; }
    /// The projection of `v` on `n`; zero when n is too short to have a direction.
    static Engine::Vector2 Project2(Engine::Vector2 v, Engine::Vector2 n);
    /// Degrees from the x axis to `to` − `from`, counter-clockwise, 0 to 360.
    static float Angle(Engine::Vector2 from, Engine::Vector2 to);
    /// "(1, 2)" or "{1,2}": brackets and blanks dropped, split at commas; too few parts give zero.
    static Engine::Vector2 ParseVector2(const std::string& text);
    static Engine::Vector3 ParseVector3(const std::string& text);
};

/// Copies of a vector with the named components changed.
class VectorExtensions {
public:
    static Engine::Vector3 XAdd(Engine::Vector3 v, float x) { return {v.x + x, v.y, v.z}; }
    static Engine::Vector3 XDeduct(Engine::Vector3 v, float x) { return {v.x - x, v.y, v.z}; }
    static Engine::Vector3 XSet(Engine::Vector3 v, float x) { return {x, v.y, v.z}; }
    static Engine::Vector3 YAdd(Engine::Vector3 v, float y) { return {v.x, v.y + y, v.z}; }
    static Engine::Vector3 YSet(Engine::Vector3 v, float y) { return {v.x, y, v.z}; }
    static Engine::Vector3 ZAdd(Engine::Vector3 v, float z) { return {v.x, v.y, v.z + z}; }
    static Engine::Vector3 ZSet(Engine::Vector3 v, float z) { return {v.x, v.y, z}; }
    static Engine::Vector3 XYSet(Engine::Vector3 v, float x, float y) { return {x, y, v.z}; }
};

} // namespace Quarnix::Utils
