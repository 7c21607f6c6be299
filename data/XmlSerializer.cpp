/*
 * Turns plain values into XML text and back, and builds, prints and parses the document around
 * them. The codecs hand the parsers an element's text and a path such as "/Profile/list[2]", which
 * serves only the error message. The number parsers trim surrounding blanks and then demand that
 * all the rest belongs to the number. Failures leave through `Fail`, which throws.
 */
#include "data/XmlSerializer.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace Quarnix::Data::Serialization {

namespace XmlDetail {

void Fail(const std::string& path, const std::string& message) {
    throw SerializationError("Cannot read " + path + ": " + message);
}

// Gives an empty string for an element without text, so the empty value that `SetText` leaves out
// reads back as empty.
std::string Text(const pugi::xml_node& node) {
    return node.text().get();
}

void SetText(pugi::xml_node& node, const std::string& text) {
    if (!text.empty()) node.text().set(text.c_str());
}

// Gives the shortest text that identifies the float: 0.1f becomes "0.1", while the same value
// widened to double would print as "0.10000000149011612".
std::string FloatText(float value) {
    // `std::to_chars` would spell these "nan" and "inf"; the spellings here are those of XML
    // Schema, which `ParseFloat` looks for first.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string DoubleText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buffer[64];
    // The shortest form of a double has at most 24 characters, so the buffer cannot run out and
    // the error code needs no check.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

namespace {
std::string Trimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}
} // namespace

double ParseFloat(const std::string& raw, const std::string& path) {
    std::string text = Trimmed(raw);
    if (text == "NaN") return std::nan("");
    if (text == "INF") return HUGE_VAL;
    if (text == "-INF") return -HUGE_VAL;
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping before the end is a failure too: "1.5 m" parses as 1.5 but leaves " m" over.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        Fail(path, "'" + text + "' is not a number");
    return value;
}

// Parses at full width first and then tests the inclusive limits of the target type, so 200 for a
// signed 8-bit member is refused and not cut to -56.
long long ParseInteger(const std::string& raw, const std::string& path, long long min, long long max) {
    std::string text = Trimmed(raw);
    long long value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        Fail(path, "'" + text + "' is not an integer");
    if (value < min || value > max) Fail(path, "the value " + text + " is out of range");
    return value;
}

unsigned long long ParseUnsigned(const std::string& raw, const std::string& path, unsigned long long max) {
    std::string text = Trimmed(raw);
    unsigned long long value = 0;
    // For an unsigned type `from_chars` accepts no minus sign, so "-1" fails here and does not
    // wrap to a huge value.
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        Fail(path, "'" + text + "' is not an unsigned integer");
    if (value > max) Fail(path, "the value " + text + " is out of range");
    return value;
}

bool ParseBool(const std::string& raw, const std::string& path) {
    std::string text = Trimmed(raw);
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    Fail(path, "'" + text + "' is not a boolean");
}

long long ParseEnum(const Core::EnumType& type, const std::string& raw, const std::string& path) {
    std::string text = Trimmed(raw);
    if (auto v = type.ParseMember(text)) return *v;
    Fail(path, "'" + text + "' is no member of " + type.FullName);
}

// A value without a member name is stored as its decimal number.
std::string EnumText(const Core::EnumType& type, long long value) {
    if (const std::string* name = type.NameOf(value)) return *name;
    return std::to_string(value);
}

// pugixml gives an absent attribute an empty value, so it counts as not nil. Only the exact text
// "true" is accepted, not "1".
bool IsNil(const pugi::xml_node& node) {
    return std::string(node.attribute(NilAttribute).value()) == "true";
}

std::string Member(const std::string& path, const std::string& name) {
    return path + "/" + name;
}

std::string Index(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

} // namespace XmlDetail

void XmlCodec<Engine::Vector3>::Write(const Engine::Vector3& v, pugi::xml_node& n) {
    const char* names[] = {"x", "y", "z"};
    const float parts[] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) {
        pugi::xml_node child = n.append_child(names[i]);
        XmlDetail::SetText(child, XmlDetail::FloatText(parts[i]));
    }
}

// The components are gathered in `out`, so a bad number leaves `v` unchanged. A missing element
// keeps the component of a default `Vector3`.
void XmlCodec<Engine::Vector3>::Read(const pugi::xml_node& n, Engine::Vector3& v, const std::string& path) {
    Engine::Vector3 out;
    const char* names[] = {"x", "y", "z"};
    float* parts[] = {&out.x, &out.y, &out.z};
    for (int i = 0; i < 3; ++i)
        if (pugi::xml_node child = n.child(names[i]))
            *parts[i] = static_cast<float>(
                XmlDetail::ParseFloat(XmlDetail::Text(child), XmlDetail::Member(path, names[i])));
    v = out;
}

// The channels are attributes of the element itself, not child elements as for `Vector3`.
void XmlCodec<Engine::Color>::Write(const Engine::Color& c, pugi::xml_node& n) {
    const char* names[] = {"r", "g", "b", "a"};
    const float parts[] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i)
        n.append_attribute(names[i]) = XmlDetail::FloatText(parts[i]).c_str();
}

void XmlCodec<Engine::Color>::Read(const pugi::xml_node& n, Engine::Color& c, const std::string& path) {
    // A missing channel reads as 0, alpha included.
    Engine::Color out{0, 0, 0, 0};
    const char* names[] = {"r", "g", "b", "a"};
    float* parts[] = {&out.r, &out.g, &out.b, &out.a};
    for (int i = 0; i < 4; ++i)
        if (pugi::xml_attribute a = n.attribute(names[i]))
            *parts[i] =
                static_cast<float>(XmlDetail::ParseFloat(a.value(), XmlDetail::Member(path, names[i])));
    c = out;
}

// Writing and reading both take the root name from here, so they agree. Characters outside the
// kept set are dropped: "Ns::Box<int>" gives "NsBox". An XML name cannot start with a digit, "-"
// or ".", so "3D" gives "Record3D"; an empty result gives "Record".
std::string XmlSerializer::RootName(const std::string& className) {
    std::string name = className.substr(0, className.find('<'));
    std::string out;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.') out += c;
    if (out.empty() || std::isdigit(static_cast<unsigned char>(out.front())) || out.front() == '-' ||
        out.front() == '.')
        out.insert(0, "Record");
    return out;
}

pugi::xml_node XmlSerializer::NewRoot(pugi::xml_document& doc, const std::string& name) {
    // The declaration names the encoding that `Dump` writes; without this node pugixml would put
    // its own default declaration in front.
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(name.c_str());
    // Declares the prefix that the nil and type attributes use, as namespace-aware readers
    // require.
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    return root;
}

std::string XmlSerializer::Dump(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// The returned node is a handle into `doc`, so the caller must keep `doc` alive while using it.
pugi::xml_node XmlSerializer::Parse(pugi::xml_document& doc, const std::string& xml,
                                    const std::string& rootName) {
    // The added flag keeps blanks that are an element's only content, so the string " " survives.
    // Indentation between elements is still dropped.
    pugi::xml_parse_result result = doc.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!result)
        throw SerializationError(std::string("The text is not valid XML: ") + result.description() +
                                 " at offset " + std::to_string(result.offset));
    pugi::xml_node root = doc.document_element();
    // Without a root element the name would be empty, which never matches, because `RootName` does
    // not return an empty name.
    if (rootName != root.name())
        throw SerializationError("The XML document holds <" + std::string(root.name()) + ">, not <" +
                                 rootName + ">");
    return root;
}

} // namespace Quarnix::Data::Serialization
