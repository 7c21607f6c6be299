/*
 * Keeps a single Mersenne Twister, created on first use from the random device. Seeding restarts
 * its sequence, so the same seed followed by the same draws repeats the results.
 */
#include "match/GameRandom.h"

namespace Zolt::UI::Game {

std::mt19937& GameRandom::Storage() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

std::mt19937& GameRandom::Generator() {
    return Storage();
}

void GameRandom::Seed(unsigned seed) {
    Storage().seed(seed);
}

float GameRandom::Range(float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(Storage());
}

int GameRandom::RangeInt(int min, int max) {
    // Both ends can come up: RangeInt(0, 2) gives 0, 1 or 2. min must not exceed max.
    return std::uniform_int_distribution<int>(min, max)(Storage());
}

} // namespace Zolt::UI::Game
