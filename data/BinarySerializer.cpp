/*
 * Holds the parts of the binary codecs that need no template: errors that name a path, the choice
 * of a member's key, the text of enumeration values, and the codecs for colours and vectors. Paths
 * grow as reading goes down, so a failure tells which member was at fault. The colour and vector
 * readers fill a local value and assign it last, so a failed read leaves the caller's value as it
 * was.
 */
#include "data/BinarySerializer.h"

namespace Quarnix::Data::Serialization::BinaryDetail {

// The outermost value has an empty path, shown as "/". From there Member("", "3") gives "/3" and
// Index("/3", 0) gives "/3[0]".
void Fail(const std::string& path, const std::string& message) {
    throw SerializationError("The binary record cannot be read at " +
                             (path.empty() ? std::string("/") : path) + ": " + message);
}

void WrongKind(const std::string& path, const char* expected, const BinaryValue& found) {
    Fail(path, std::string("expected ") + expected + ", found " + BinaryValue::KindName(found.Type));
}

std::string Member(const std::string& path, const std::string& name) {
    return path + "/" + name;
}

std::string Index(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// The order of the tests is the precedence: XmlIgnore beats everything, and an index beats the
// name. A member marked with index 3 and XmlElement is entered as "3". A negative index counts as
// none.
std::optional<std::string> KeyOf(const char* name, const FieldMarks& marks) {
    if (marks.XmlIgnore) return std::nullopt;
    if (marks.SerializableIndex >= 0) return std::to_string(marks.SerializableIndex);
    if (marks.XmlAttribute || marks.XmlElement) return std::string(name);
    return std::nullopt;
}

// An Integer is taken as the value itself, without asking whether a member has it; a text must be
// accepted by ParseMember.
long long ParseEnum(const Core::EnumType& type, const BinaryValue& v, const std::string& path) {
    if (v.Type == BinaryValue::Kind::Integer) return v.Integer;
    if (v.Type != BinaryValue::Kind::Text) WrongKind(path, "a member name", v);
    if (auto member = type.ParseMember(v.Text)) return *member;
    Fail(path, "'" + v.Text + "' is no member of " + type.FullName);
}

// A value without a named member is written as its decimal digits.
std::string EnumText(const Core::EnumType& type, long long value) {
    if (const std::string* name = type.NameOf(value)) return *name;
    return std::to_string(value);
}

} // namespace Quarnix::Data::Serialization::BinaryDetail

namespace Quarnix::Data::Serialization {

BinaryValue BinaryCodec<Engine::Color>::Write(const Engine::Color& c) {
    BinaryRecord record("Quarnix.Data.Serialization.SerializableColor");
    record.AddValue("a", BinaryValue::OfReal(c.a));
    record.AddValue("r", BinaryValue::OfReal(c.r));
    record.AddValue("g", BinaryValue::OfReal(c.g));
    record.AddValue("b", BinaryValue::OfReal(c.b));
    return BinaryValue::OfRecord(std::move(record));
}

void BinaryCodec<Engine::Color>::Read(const BinaryValue& v, Engine::Color& out, const std::string& path) {
    if (v.Type != BinaryValue::Kind::Record) BinaryDetail::WrongKind(path, "a record", v);
    Engine::Color read{0, 0, 0, 0};
    auto component = [&](const char* name, float& c) {
        // A component with no entry keeps the 0 set above, alpha included. The record's class name
        // is not compared.
        if (const BinaryValue* e = v.Record->Find(name))
            BinaryCodec<float>::Read(*e, c, BinaryDetail::Member(path, name));
    };
    component("a", read.a);
    component("r", read.r);
    component("g", read.g);
    component("b", read.b);
    out = read;
}

BinaryValue BinaryCodec<Engine::Vector3>::Write(const Engine::Vector3& v) {
    BinaryRecord record("Vector3");
    record.AddValue("x", BinaryValue::OfReal(v.x));
    record.AddValue("y", BinaryValue::OfReal(v.y));
    record.AddValue("z", BinaryValue::OfReal(v.z));
    return BinaryValue::OfRecord(std::move(record));
}

void BinaryCodec<Engine::Vector3>::Read(const BinaryValue& v, Engine::Vector3& out, const std::string& path) {
    if (v.Type != BinaryValue::Kind::Record) BinaryDetail::WrongKind(path, "a record", v);
    Engine::Vector3 read{};
    auto component = [&](const char* name, float& c) {
        if (const BinaryValue* e = v.Record->Find(name))
            BinaryCodec<float>::Read(*e, c, BinaryDetail::Member(path, name));
    };
    component("x", read.x);
    component("y", read.y);
    component("z", read.z);
    // Assigned after the three reads, since each of them may throw.
    out = read;
}

} // namespace Quarnix::Data::Serialization
