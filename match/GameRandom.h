#pragma once

#include <random>

namespace Zolt::UI::Game {

/// The one generator every random choice of a match draws from: the pitch, the computer's pauses
/// and shots. Seeding it makes a match repeatable.
class GameRandom {
public:
    static std::mt19937& Generator();
    static void Seed(unsigned seed);
    /// Uniform in [min, max].
    static float Range(float min, float max);
    /// Uniform integer in [min, max].
    static int RangeInt(int min, int max);

private:
    static std::mt19937& Storage();
};

} // namespace Zolt::UI::Game
