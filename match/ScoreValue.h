#pragma once

#include "core/Observable.h"

#include <string>

namespace Zolt::Domain {

/// A number kept as the Base64 text of its decimal text.
class ScoreValue : public Quarnix::Core::DomainObject {
public:
    ScoreValue() : ScoreValue(0.0f) {}
    explicit ScoreValue(float value) { Store(value); }
    explicit ScoreValue(int value) : ScoreValue(static_cast<float>(value)) {}
    ScoreValue(const ScoreValue& other) = default;
    ScoreValue& operator=(const ScoreValue& other) = default;

    std::string Hash;

    explicit operator float() const { return Value(); }
    /// Rounded up.
    explicit operator int() const;

    void Add(float value) { Store(Value() + value); }
    void Add(int value) { Add(static_cast<float>(value)); }
    void Add(const ScoreValue& value) { Add(value.Value()); }
    /// Refuses (and logs) to go below zero.
    void Subtract(float value);
    void Subtract(int value) { Subtract(static_cast<float>(value)); }
    void Subtract(const ScoreValue& value) { Subtract(value.Value()); }

    std::string ToString() const;

    /// The shortest text that reads back as the same float ("5", "2.5").
    static std::string FloatText(float value);

private:
    float Value() const;
    void Store(float value);
};

} // namespace Zolt::Domain
