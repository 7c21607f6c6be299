/*
 * Checks that the JSON and XML serializers write records and read them back, and that bad input
 * raises an error. Small record types declare their members through macros, and Everything gathers
 * the kinds of member under test. Filled builds one with awkward values, both round trips send it
 * through text, and ExpectSame compares the result. Objects held through a pointer to a base class
 * depend on a type registry, which must know the derived class before writing or reading.
 */
#include "data/JSonSerializer.h"
#include "data/Serialization.h"
#include "data/XmlSerializer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZoltTest {

using namespace Quarnix::Data;
using namespace Quarnix::Data::Serialization;

// The gap at 3 is used further down: the text 4 reads as Blue, while 3 is refused.
QX_ENUM(Colour, "ZoltTest.Colour", int, Red = 1, Green = 2, Blue = 4)

struct Point {
    int X = 0;
    int Y = 0;
    QX_FIELDS(Point, X, Y)
};

class Animal : public Quarnix::Core::DomainObject {
public:
    std::string Name;
    QX_FIELDS(Animal, Name)
};

class Dog : public Animal {
public:
    int Bones = 0;
    // Naming the base brings its members in after those of the class itself, so a Dog is written
    // as Bones, Name, Id, IsChanged.
    QX_FIELDS_OF(Dog, Animal, Bones)
};

class Cat : public Animal {
public:
    bool Indoor = false;
    QX_FIELDS_OF(Cat, Animal, Indoor)
};

/// Entered in the registry by one test only.
class Hamster : public Animal {
public:
    int Wheels = 0;
    QX_FIELDS_OF(Hamster, Animal, Wheels)
};

/// Never entered in the registry.
class Ferret : public Animal {
public:
    int Tunnels = 0;
    QX_FIELDS_OF(Ferret, Animal, Tunnels)
};

/// One member of every kind the stored forms know.
class Everything : public Quarnix::Core::Observable {
public:
    bool Flag = false;
    int Count = 0;
    std::int64_t Ticks = 0;
    unsigned Small = 0;
    float Ratio = 0;
    double Precise = 0;
    std::string Text;
    Colour Shade = Colour::Red;
    std::vector<int> Numbers;
    std::vector<Point> Points;
    // Keeps its keys in the order of insertion, which the round trips check.
    Dictionary<std::string, std::vector<Engine::Vector3>> Shapes;
    Dictionary<Colour, Engine::Color> Paint;
    Point Origin;
    // Left null by Filled, to check that a null pointer is written and read as such.
    std::shared_ptr<Point> Missing;
    // Declared as the base class, so the stored text has to say which derived class to create.
    std::shared_ptr<Animal> Pet;
    std::vector<std::shared_ptr<Animal>> Zoo;

    // A new member has to be listed here, given a value in Filled and compared in ExpectSame to be
    // fully covered.
    QX_FIELDS(Everything, Flag, Count, Ticks, Small, Ratio, Precise, Text, Shade, Numbers, Points, Shapes,
              Paint, Origin, Missing, Pet, Zoo)
};

// Called by more than one test, so the same types may be registered repeatedly in one run.
Everything Filled() {
    // Classes stored behind a pointer to their base are entered beforehand.
    RegisterType<Dog>();
    RegisterType<Cat>();
    Everything e;
    e.IsChanged = true;
    e.Flag = true;
    // The lowest int, written this way because 2147483648 by itself does not fit an int.
    e.Count = -2147483647 - 1;
    // Needs more than 32 bits; Small below is above the highest signed int, so neither survives a
    // detour through int.
    e.Ticks = 1800000000000LL;
    e.Small = 4000000000u;
    // Neither 0.8 nor one third is exact in binary, so a writer that drops needed digits would
    // fail the exact comparison.
    e.Ratio = 0.8f;
    e.Precise = 1.0 / 3.0;
    // Mixes characters that need escaping in XML or JSON with multi-byte ones. The tab at the end
    // is lost if a reader trims.
    e.Text = "caf\xC3\xA9 \xE2\x80\x99quoted\xE2\x80\x99 <&> \"x\" \\ \n tab\t";
    e.Shade = Colour::Blue;
    e.Numbers = {3, 1, 2};
    e.Points = {{1, 2}, {-3, 4}};
    // Inserted against the alphabet, so a form that sorts its keys would be noticed. The empty
    // list under the second key must come back as well.
    e.Shapes["z-last"] = {{1.5f, -2.25f, 0.5f}};
    e.Shapes["a-first"] = {};
    e.Paint[Colour::Green] = {0, 1, 0, 1};
    e.Origin = {7, 8};
    auto dog = std::make_shared<Dog>();
    dog->Name = "Rex";
    dog->Bones = 3;
    e.Pet = dog;
    auto cat = std::make_shared<Cat>();
    cat->Name = "Tom";
    cat->Indoor = true;
    auto plain = std::make_shared<Animal>();
    plain->Name = "Generic";
    // Holds a derived object, one of the declared class itself and a null, since each takes a
    // different path.
    e.Zoo = {cat, plain, nullptr};
    return e;
}

// The order of arguments matters: a is the original and b the copy that was read. Pet and Zoo are
// checked in b against the values set in Filled, so this does not suit other records.
void ExpectSame(const Everything& a, const Everything& b) {
    EXPECT_EQ(a.IsChanged, b.IsChanged);
    EXPECT_EQ(a.Flag, b.Flag);
    EXPECT_EQ(a.Count, b.Count);
    EXPECT_EQ(a.Ticks, b.Ticks);
    EXPECT_EQ(a.Small, b.Small);
    EXPECT_EQ(a.Ratio, b.Ratio);
    EXPECT_EQ(a.Precise, b.Precise);
    EXPECT_EQ(a.Text, b.Text);
    EXPECT_EQ(a.Shade, b.Shade);
    EXPECT_EQ(a.Numbers, b.Numbers);
    // Guards the loop below from indexing past the end of b.
    ASSERT_EQ(a.Points.size(), b.Points.size());
    for (size_t i = 0; i < a.Points.size(); ++i) {
        EXPECT_EQ(a.Points[i].X, b.Points[i].X);
        EXPECT_EQ(a.Points[i].Y, b.Points[i].Y);
    }
    EXPECT_EQ(a.Shapes, b.Shapes);
    EXPECT_EQ(a.Shapes.Keys(), b.Shapes.Keys()) << "insertion order is kept";
    EXPECT_EQ(a.Paint, b.Paint);
    EXPECT_EQ(a.Origin.X, b.Origin.X);
    EXPECT_EQ(b.Missing, nullptr);
    // The cast also gives null for a null Pet, so the check below covers a lost object as well as
    // a wrong class.
    auto* dog = dynamic_cast<Dog*>(b.Pet.get());
    ASSERT_NE(dog, nullptr) << "the derived class comes back";
    EXPECT_EQ(dog->Name, "Rex");
    EXPECT_EQ(dog->Bones, 3);
    EXPECT_EQ(dog->Id, a.Pet->Id);
    ASSERT_EQ(b.Zoo.size(), 3u);
    auto* cat = dynamic_cast<Cat*>(b.Zoo[0].get());
    ASSERT_NE(cat, nullptr);
    EXPECT_TRUE(cat->Indoor);
    // Asks for the exact class, which a cast to Animal could not show, as a Dog would pass it too.
    EXPECT_EQ(typeid(*b.Zoo[1]), typeid(Animal));
    EXPECT_EQ(b.Zoo[1]->Name, "Generic");
    EXPECT_EQ(b.Zoo[2], nullptr);
}

TEST(JSonSerializer, RoundTripKeepsEveryKindOfMember) {
    Everything original = Filled();
    std::string json = JSonSerializer::Serialize(original);
    auto back = JSonSerializer::Deserialize<Everything>(json);
    ASSERT_NE(back, nullptr);
    ExpectSame(original, *back);
    // This also catches differences in written members that ExpectSame passes over, such as
    // Origin.Y and the cat's name.
    EXPECT_EQ(JSonSerializer::Serialize(*back), json) << "writing what was read gives the same text";
}

TEST(XmlSerializer, RoundTripKeepsEveryKindOfMember) {
    Everything original = Filled();
    std::string xml = XmlSerializer::Serialize(original);
    auto back = XmlSerializer::Deserialize<Everything>(xml);
    ASSERT_NE(back, nullptr);
    ExpectSame(original, *back);
    EXPECT_EQ(XmlSerializer::Serialize(*back), xml);
}

TEST(JSonSerializer, WritesMembersByNameInDeclaredOrderCompactly) {
    Animal a;
    // The Id is set by hand so that the complete text is known.
    a.Id = "id-1";
    a.Name = "Rex";
    EXPECT_EQ(JSonSerializer::Serialize(a), R"({"Name":"Rex","Id":"id-1","IsChanged":false})");

    // A Dog written as a Dog gets no type mark and needs no registration here; that matters behind
    // a base pointer.
    Dog d;
    d.Id = "id-2";
    d.Name = "Fido";
    d.Bones = 2;
    d.IsChanged = true;
    EXPECT_EQ(JSonSerializer::Serialize(d), R"({"Bones":2,"Name":"Fido","Id":"id-2","IsChanged":true})");
}

TEST(JSonSerializer, WritesEnumerationsByNameFloatsShortAndTextsAsUtf8) {
    Everything e;
    e.Shade = Colour::Green;
    e.Ratio = 0.8f;
    e.Text = "I\xE2\x80\x99m";
    std::string json = JSonSerializer::Serialize(e);
    EXPECT_NE(json.find(R"("Shade":"Green")"), std::string::npos) << json;
    // The comma ends the number, so the longer 0.800000011920929, the same value widened to
    // double, would not match.
    EXPECT_NE(json.find(R"("Ratio":0.8,)"), std::string::npos) << json;
    EXPECT_NE(json.find("\"Text\":\"I\xE2\x80\x99m\""), std::string::npos) << "no \\u escapes: " << json;
    EXPECT_NE(json.find(R"("Missing":null)"), std::string::npos);
    EXPECT_NE(json.find(R"("Paint":{})"), std::string::npos);
    // This holds because no text in the record contains a space.
    EXPECT_EQ(json.find('\n'), std::string::npos);
    EXPECT_EQ(json.find(' '), std::string::npos);
    EXPECT_NE(static_cast<unsigned char>(json[0]), 0xEF) << "no byte-order mark";
}

TEST(JSonSerializer, MarksAnObjectOfADerivedClassWithItsType) {
    RegisterType<Dog>();
    Everything e;
    auto dog = std::make_shared<Dog>();
    dog->Id = "d";
    e.Pet = dog;
    e.Zoo = {std::make_shared<Animal>()};
    // Parsed again so that each nested object can be asked for its own mark.
    Json j = Json::parse(JSonSerializer::Serialize(e));
    EXPECT_EQ(j["Pet"].begin().key(), "$type") << "the type comes first";
    EXPECT_EQ(j["Pet"]["$type"], "ZoltTest.Dog") << j["Pet"].dump();
    EXPECT_FALSE(j["Zoo"][0].contains("$type")) << "no type for an object of the declared class";
    EXPECT_FALSE(j["Origin"].contains("$type"));
}

TEST(JSonSerializer, ReadsATypeRegisteredBeforeAnyWasWritten) {
    RegisterType<Hamster>();
    // No Hamster is written before this, so the reader can know the name from the registration
    // alone.
    auto e = JSonSerializer::Deserialize<Everything>(
        R"({"Pet":{"$type":")" + Engine::FullTypeName<Hamster>() + R"(","Wheels":2,"Name":"H"}})");
    auto* h = dynamic_cast<Hamster*>(e->Pet.get());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Wheels, 2);
}

TEST(JSonSerializer, IgnoresUnknownKeysAndKeepsDefaultsOfMissingOnes) {
    // The unknown value is nested to show that it is skipped as a whole. Origin is given in part:
    // X is taken, Extra is passed over and Y keeps its default.
    auto e = JSonSerializer::Deserialize<Everything>(
        R"({"Unknown":{"deep":[1,2,{"x":null}]},"Count":5,"Origin":{"X":1,"Extra":true},"Shade":"blue"})");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Count, 5);
    EXPECT_EQ(e->Origin.X, 1);
    EXPECT_EQ(e->Origin.Y, 0);
    EXPECT_EQ(e->Shade, Colour::Blue) << "enumeration names are read regardless of case";
    EXPECT_FALSE(e->Flag);
}

TEST(JSonSerializer, TheJsonNullGivesNoRecord) {
    EXPECT_EQ(JSonSerializer::Deserialize<Everything>("null"), nullptr);
}

struct BadInput {
    // Becomes part of the test name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* text;
    const char* mentions; // part of the error message
};

class JSonSerializerBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(JSonSerializerBadInput, RaisesASerializationErrorThatNamesTheFault) {
    const BadInput& c = GetParam();
    // Without this the UnrelatedType case would fail as an unknown name and not reach the check
    // that the class fits the member.
    RegisterType<Everything>();
    try {
        auto e = JSonSerializer::Deserialize<Everything>(c.text);
        FAIL() << "no error for " << c.text;
    } catch (const SerializationError& e) {
        EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
}

// The first four texts fail in the parser; 11111E1111 does so because it exceeds a double. The
// others are valid JSON that does not fit the record. Paths start at $ and count items from 0, so
// the bad X in the second point is $.Points[1].X. 2147483648 is one above the highest int.
INSTANTIATE_TEST_SUITE_P(
    Cases, JSonSerializerBadInput,
    ::testing::Values(BadInput{"Empty", "", "not valid JSON"},
                      BadInput{"NotJson", "this is not json", "not valid JSON"},
                      BadInput{"Truncated", R"({"Count":1,"Numbers":[1,2)", "not valid JSON"},
                      BadInput{"NumberTooLarge", R"({"Ratio":11111E1111})", "not valid JSON"},
                      BadInput{"Array", "[1,2,3]", "expected an object"},
                      BadInput{"Number", "42", "expected an object"},
                      BadInput{"BoolAsText", R"({"Flag":"yes"})", "$.Flag"},
                      BadInput{"IntAsText", R"({"Count":"5"})", "$.Count"},
                      BadInput{"IntTooLarge", R"({"Count":2147483648})", "out of range"},
                      BadInput{"FractionForInt", R"({"Count":1.5})", "$.Count"},
                      BadInput{"NegativeUnsigned", R"({"Small":-1})", "$.Small"},
                      BadInput{"UnknownEnum", R"({"Shade":"Purple"})", "Purple"},
                      BadInput{"ListAsObject", R"({"Numbers":{"a":1}})", "$.Numbers"},
                      BadInput{"WrongItem", R"({"Points":[{"X":1},{"X":"two"}]})", "$.Points[1].X"},
                      BadInput{"BadDictionaryKey", R"({"Paint":{"Pink":{"r":1}}})", "Pink"},
                      BadInput{"NestedAsNumber", R"({"Origin":3})", "$.Origin"},
                      BadInput{"UnknownType", R"({"Pet":{"$type":"Nobody.Knows"}})", "Nobody.Knows"},
                      BadInput{"UnrelatedType", R"({"Pet":{"$type":"ZoltTest.Everything"}})", "is not a"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(JSonSerializer, ANulByteIsRefusedWhereverItStands) {
    // The whole text is the record: nothing may hide behind a NUL.
    for (const std::string& text :
         {std::string("{\"Count\":1}\0garbage", 19), std::string("{\"Count\":1}\0{\"Count\":2}", 23),
          std::string("{\"Count\":1} \0", 13), std::string("\0{\"Count\":1}", 12)}) {
        // Checks the hand-counted lengths above: one that is too short could cut off the NUL and
        // leave a valid record.
        ASSERT_NE(text.find('\0'), std::string::npos);
        try {
            JSonSerializer::Deserialize<Everything>(text);
            ADD_FAILURE() << "accepted a text with a NUL at " << text.find('\0');
        } catch (const SerializationError& e) {
            EXPECT_NE(std::string(e.what()).find("NUL"), std::string::npos) << e.what();
        }
    }
}

TEST(XmlSerializer, WritesAnElementPerMemberUnderTheClassName) {
    Animal a;
    a.Id = "id-1";
    a.Name = "Rex";
    std::string xml = XmlSerializer::Serialize(a);
    // The bracket is left open so that attributes may follow the name.
    EXPECT_NE(xml.find("<Animal"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Name>Rex</Name>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<IsChanged>false</IsChanged>"), std::string::npos) << xml;
}

TEST(XmlSerializer, RaisesOnDocumentsThatAreNotTheRecord) {
    // Besides text that is no XML, this has an unclosed root, a well-formed document with another
    // root, and values that do not fit their members.
    for (const char* text :
         {"", "not xml", "<Everything><Count>5</Count>", "<Other/>",
          "<Everything><Count>five</Count></Everything>", "<Everything><Shade>Purple</Shade></Everything>"})
        EXPECT_THROW(XmlSerializer::Deserialize<Everything>(text), SerializationError) << text;
}

TEST(JSonSerializer, AnUnregisteredDerivedClassIsAnErrorNotASlicedObject) {
    Everything e;
    // Writing just the Animal part would lose Tunnels unnoticed. Registering Ferret elsewhere in
    // this program would defeat the test.
    e.Pet = std::make_shared<Ferret>();
    EXPECT_THROW(JSonSerializer::Serialize(e), SerializationError);
}

} // namespace ZoltTest

namespace ZoltTest {

// The class name is also the root element in the XML texts below.
struct Shaded {
    Colour Shade = Colour::Red;
    QX_FIELDS(Shaded, Shade)
};

// Both stored forms read an enumeration member the same way.
TEST(Serializers, ReadEnumerationMembersAlike) {
    struct Case {
        const char* text;
        std::optional<Colour> read; // none: refused
    };
    // Names match in either case, and digits match by value if a member has it. 3 is refused
    // although it equals Red and Green combined, and 4x because the whole text has to be a number.
    const Case cases[] = {
        {"Blue", Colour::Blue}, {"blue", Colour::Blue},   {"GREEN", Colour::Green}, {"4", Colour::Blue},
        {"3", std::nullopt},    {"Purple", std::nullopt}, {"", std::nullopt},       {"4x", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string json = std::string("{\"Shade\":\"") + c.text + "\"}";
        std::string xml = std::string("<Shaded><Shade>") + c.text + "</Shade></Shaded>";
        if (c.read) {
            EXPECT_EQ(JSonSerializer::Deserialize<Shaded>(json)->Shade, *c.read) << json;
            EXPECT_EQ(XmlSerializer::Deserialize<Shaded>(xml)->Shade, *c.read) << xml;
        } else {
            EXPECT_THROW(JSonSerializer::Deserialize<Shaded>(json), SerializationError) << json;
            EXPECT_THROW(XmlSerializer::Deserialize<Shaded>(xml), SerializationError) << xml;
        }
    }
}

} // namespace ZoltTest
