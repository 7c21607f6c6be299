/*
 * Supplies random draws, weighted picks and hexadecimal conversion. The weighted forms add up the
 * weights with Total, draw a whole number and let PickByTotals walk the running totals to an
 * index. Calls that take no generator advance the one from SharedGenerator, so they influence each
 * other's sequence.
 */
#include "utils/MathUtil.h"

#include "core/UnseededRandom.h"

#include <cstdio>
#include <stdexcept>

namespace Quarnix::Utils {

namespace {

// With weights 2 and 3, draws 0 and 1 pick index 0, and draws 2 to 4 pick index 1. A draw of 5 is
// exceeded by no total and falls back to `min`. The at() calls throw for an index outside the
// table.
int PickByTotals(const std::vector<int>& weights, int min, int max, int draw) {
    int total = 0;
    for (int i = min; i <= max; ++i) {
        total += weights.at(static_cast<size_t>(i));
        if (total > draw) return i;
    }
    return min;
}

int Total(const std::vector<int>& weights, int min, int max) {
    int total = 0;
    for (int i = min; i <= max; ++i)
        total += weights.at(static_cast<size_t>(i));
    return total;
}

float Uniform01() {
    return std::uniform_real_distribution<float>(0, 1)(MathUtil::SharedGenerator());
}

} // namespace

std::mt19937& MathUtil::SharedGenerator() {
    return Quarnix::Core::UnseededRandom();
}

int MathUtil::Sign(float x) {
    return x >= 0 ? 1 : -1;
}

int MathUtil::Random(int min, int max) {
    return std::uniform_int_distribution<int>(min, max)(SharedGenerator());
}

float MathUtil::Random(float min, float max) {
    return std::uniform_real_distribution<float>(min, max + 0.0001f)(SharedGenerator());
}

bool MathUtil::RandomBool() {
    return Uniform01() > 0.5f;
}

int MathUtil::RandomSign() {
    return Uniform01() > 0.5f ? 1 : -1;
}

std::string MathUtil::IntToHex(unsigned value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", value);
    return buf;
}

unsigned MathUtil::HexToInt(const std::string& hex) {
    size_t used = 0;
    unsigned long value = std::stoul(hex, &used, 16);
    // stoul stops at the first character it cannot use, so "12G" reads two characters and is
    // rejected here.
    if (used != hex.size()) throw std::invalid_argument("Not a hexadecimal number: " + hex);
    return static_cast<unsigned>(value);
}

int MathUtil::RandomWithProbabilityTable(std::mt19937& generator, const std::vector<int>& weights, int min,
                                         int max) {
    int draw = std::uniform_int_distribution<int>(0, Total(weights, min, max))(generator);
    return PickByTotals(weights, min, max, draw);
}

int MathUtil::RandomWithProbabilityTable(std::mt19937& generator, const std::vector<int>& weights) {
    // An empty table makes the range 0 to -1: the total is 0 and the result is 0.
    return RandomWithProbabilityTable(generator, weights, 0, static_cast<int>(weights.size()) - 1);
}

int MathUtil::RandomWithProbabilityTable(const std::vector<int>& weights) {
    int max = static_cast<int>(weights.size()) - 1;
    int draw = std::uniform_int_distribution<int>(0, Total(weights, 0, max) + 1)(SharedGenerator());
    return PickByTotals(weights, 0, max, draw);
}

} // namespace Quarnix::Utils
