#pragma once

#include <random>
#include <string>
#include <vector>

namespace Quarnix::Utils {

/// Small numeric helpers. The forms without a generator draw from one shared generator.
class MathUtil {
public:
    /// 1 for x ≥ 0, else −1.
    static int Sign(float x);
    /// A whole number from `min` to `max`, both included.
    static int Random(int min, int max);
    /// A real number from `min` to `max` + 0.0001.
    static float Random(float min, float max);
    static bool RandomBool();
    static int RandomSign();
    /// Upper-case hexadecimal.
    static std::string IntToHex(unsigned value);
    /// Reads hexadecimal; throws std::invalid_argument when `hex` is not a number.
    static unsigned HexToInt(const std::string& hex);

    /// Index picked by weight: running totals of the weights, a whole draw from 0 to the total, the
    /// first index whose running total exceeds the draw, else `min`. Only indices `min`…`max` take part.
    static int RandomWithProbabilityTable(std::mt19937& generator, const std::vector<int>& weights, int min,
                                          int max);
    static int RandomWithProbabilityTable(std::mt19937& generator, const std::vector<int>& weights);
    /// With the shared generator the draw runs from 0 to the total + 1.
    static int RandomWithProbabilityTable(const std::vector<int>& weights);

    /// The shared generator of the forms above.
    static std::mt19937& SharedGenerator();
};

} // namespace Quarnix::Utils
