/*
 * Checks that records and containers survive the binary and XML forms, that each container writes
 * the expected layout, and that broken input is refused with a telling error. Piece and Squad
 * carry marks that choose their keys, and SquadCases builds sample squads that several tests
 * share. The binary form drops members without a key, so tests pass pieces through Kept before
 * comparing them with what was read back. The last test uses the same records to check that copies
 * are deep and that copying fields between two types needs both name and type to match.
 */
#include "data/CloneUtils.h"
#include "data/GenericCopier.h"
#include "data/SerializableColor.h"
#include "data/SerializableDictionary.h"
#include "data/SerializableHashSet.h"
#include "data/SerializableList.h"
#include "data/Serialization.h"
#include "data/XmlSerializer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace ZoltTest {

using namespace Quarnix::Data;
using namespace Quarnix::Data::Serialization;

// Written by member name in both forms, for example "Away", so renaming a member changes the
// stored data while changing its number does not.
QX_ENUM(Side, "ZoltTest.Side", int, Home = 0, Away = 1)

/// A record whose members choose their keys through their marks.
struct Piece : BinarySerializableObject {
    std::string Name;
    int Number = 0;
    Side Team = Side::Home;
    float Speed = 0;
    std::string Note;   // no marks: not in the binary form
    std::string Secret; // ignored, whatever else it carries
    // Compares all members, including Note and Secret, which the binary form drops. A piece read
    // from binary therefore equals only the Kept version of the original.
    bool operator==(const Piece& o) const {
        return Name == o.Name && Number == o.Number && Team == o.Team && Speed == o.Speed && Note == o.Note &&
               Secret == o.Secret;
    }
    // A SerializableField number becomes the binary key even when an XML mark is present, and
    // otherwise an element or attribute mark gives the member's name. Number is thus stored under
    // "3", Speed under "1" and Team under "Team". Note has no mark and appears in XML only, and
    // XmlIgnore keeps Secret out of both forms despite its number. Changing a number or a marked
    // name changes the stored form.
    QX_RECORD(Piece, QX_MARKED(Name, XmlElement()), QX_MARKED(Number, SerializableField(3) | XmlElement()),
              QX_MARKED(Team, XmlAttribute()), QX_MARKED(Speed, SerializableField(1)), QX_FIELD(Note),
              QX_MARKED(Secret, XmlIgnore() | SerializableField(7)))
};

/// Every container, nested.
struct Squad : BinarySerializableObject {
    SerializableList<Piece> Pieces;
    SerializableDictionary<std::string, SerializableList<int>> Numbers;
    SerializableDictionary<Side, std::string> Captains;
    SerializableHashSet<std::string> Tags;
    SerializableBinaryDictionary<SerializableColor> Kits;
    SerializableColor Home;
    std::shared_ptr<Piece> Keeper;
    // Keeper is compared by content and not by address: two null pointers are equal, a null and a
    // set one are not, and two set ones compare their pieces.
    bool operator==(const Squad& o) const {
        return Pieces == o.Pieces && Numbers == o.Numbers && Captains == o.Captains && Tags == o.Tags &&
               Kits == o.Kits && Home == o.Home && (Keeper ? o.Keeper && *Keeper == *o.Keeper : !o.Keeper);
    }
    // Numbers and Kits go under the keys "2" and "5" and the others under their own names. The
    // broken-input test builds a record by hand that relies on "2" being Numbers.
    QX_RECORD(Squad, QX_MARKED(Pieces, XmlElement()), QX_MARKED(Numbers, SerializableField(2)),
              QX_MARKED(Captains, XmlElement()), QX_MARKED(Tags, XmlElement()),
              QX_MARKED(Kits, SerializableField(5)), QX_MARKED(Home, XmlElement()),
              QX_MARKED(Keeper, XmlElement()))
};

Piece MakePiece(std::string name, int number, Side team = Side::Home) {
    Piece p;
    p.Name = std::move(name);
    p.Number = number;
    p.Team = team;
    // A multiple of 1.5 is exact in a float for small numbers, for example 13.5 for number 9, so
    // comparing with == after a round trip is reliable.
    p.Speed = 1.5f * static_cast<float>(number);
    return p;
}

/// What the binary form keeps of a piece: the members with keys.
Piece Kept(Piece p) {
    // The argument was taken by value, so the caller's piece keeps its Note and Secret.
    p.Note.clear();
    p.Secret.clear();
    return p;
}

/// Two records with members of the same names, some of other types.
struct Source {
    int Number = 0;
    std::string Name;
    float Speed = 0;
    QX_FIELDS(Source, Number, Name, Speed)
};
struct Target {
    std::string Number; // same name, another type
    std::string Name;
    double Speed = 0; // same name, another type
    QX_FIELDS(Target, Number, Name, Speed)
};

// Holds a function and not a finished squad, so every caller gets a fresh object to change as it
// likes.
struct SquadCase {
    const char* name;
    std::function<Squad()> make;
};

// Order matters: other tests take the nested case by its index, 2. Add new cases at the end.
std::vector<SquadCase> SquadCases() {
    return {
        {"empty", [] { return Squad{}; }},
        {"one piece",
         [] {
             Squad s;
             s.Pieces.push_back(MakePiece("Keeper", 1));
             return s;
         }},
        {"nested containers",
         [] {
             // Gathers the awkward values in one squad: markup characters and non-ASCII text in a
             // name, a negative number, an empty list as a dictionary value, a key with a space,
             // and empty strings as a value and as a set member.
             Squad s;
             s.Pieces = {MakePiece("A", 7, Side::Away), MakePiece("B \xd7\xa9 <&>", -2)};
             s.Numbers["second"] = {3, 1, 2};
             s.Numbers["first"] = {};
             s.Numbers["with space"] = {-5};
             s.Captains[Side::Away] = "Zed";
             s.Captains[Side::Home] = "";
             s.Tags = {"fast", "tall", ""};
             s.Keeper = std::make_shared<Piece>(MakePiece("Gk", 1));
             return s;
         }},
        {"colours",
         [] {
             Squad s;
             s.Home = Engine::Color{0.125f, 0.5f, 1.0f, 0.75f};
             s.Kits["away"] = Engine::Color::FromRgb(0x2040a0, 0.25f);
             s.Kits["clear"] = Engine::Color::Clear();
             // Neither 0.1 nor a third has an exact binary form, so the XML text must carry enough
             // digits to give back the same floats. The fractions used for Home are exact and
             // would not show a loss.
             s.Kits["odd"] = SerializableColor(Engine::Color{0.1f, 0.2f, 0.3f, 1.0f / 3.0f});
             return s;
         }},
    };
}

TEST(SerializableContainers, RecordsRoundTripThroughTheBinaryAndXmlForms) {
    for (const SquadCase& c : SquadCases()) {
        // The same squad is compared with both results, so it must be reduced first to what the
        // binary form can hold.
        Squad squad = c.make();
        for (Piece& p : squad.Pieces)
            p = Kept(p); // the members the binary form leaves out are compared apart
        auto binary = BinarySerializer::Deserialize<Squad>(BinarySerializer::Serialize(squad));
        ASSERT_TRUE(binary) << c.name;
        EXPECT_TRUE(*binary == squad) << c.name;
        const std::string xml = XmlSerializer::Serialize(squad);
        auto fromXml = XmlSerializer::Deserialize<Squad>(xml);
        ASSERT_TRUE(fromXml) << c.name;
        EXPECT_TRUE(*fromXml == squad) << c.name << "\n" << xml;
    }
}

TEST(SerializableContainers, MembersTakeTheirKeysFromTheirMarks) {
    Piece piece = MakePiece("Ace", 9, Side::Away);
    piece.Note = "kept in XML only";
    piece.Secret = "never written";
    // The record is filled directly through the codec, without encoding it, so that its keys and
    // values can be inspected one by one.
    BinaryRecord record(Engine::FullTypeName<Piece>());
    BinaryCodec<Piece>::GetObjectData(piece, record);
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.Entries())
        keys.push_back(key);
    // The keys come in the order of the QX_RECORD list and are not sorted, which is why "3" stands
    // before "1".
    EXPECT_EQ(keys, (std::vector<std::string>{"Name", "3", "Team", "1"}))
        << "SerializableField(3) wins over the element mark; unmarked and ignored members have no key";
    EXPECT_EQ(record.Find("Team")->Text, "Away") << "enumerations by member name";
    EXPECT_EQ(record.Find("3")->Integer, 9);

    const std::string xml = XmlSerializer::Serialize(piece);
    EXPECT_NE(xml.find("Team=\"Away\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Note>kept in XML only</Note>"), std::string::npos) << xml;
    // The member's name and its value are searched for separately, so neither an empty element nor
    // a stray text can slip through.
    EXPECT_EQ(xml.find("Secret"), std::string::npos) << "an ignored member is never written";
    EXPECT_EQ(xml.find("never written"), std::string::npos);
    auto back = XmlSerializer::Deserialize<Piece>(xml);
    EXPECT_EQ(back->Team, Side::Away);
    EXPECT_EQ(back->Secret, "");

    auto fromBinary = BinarySerializer::Deserialize<Piece>(BinarySerializer::Serialize(piece));
    // Note was set above and is lost in the binary form, so the comparison needs Kept.
    EXPECT_EQ(*fromBinary, Kept(piece));
}

TEST(SerializableContainers, ContainersWriteTheirRecordLayouts) {
    // Lists the entry names of a container's record in stored order. It reads v.Record directly,
    // so it fits only values that hold a record.
    auto entries = [](const BinaryValue& v) {
        std::vector<std::string> names;
        for (const auto& [name, value] : v.Record->Entries())
            names.push_back(name);
        return names;
    };
    SerializableList<int> list{4, 5};
    BinaryValue l = BinaryCodec<SerializableList<int>>::Write(list);
    // A list is a record with the single entry "1", which holds the items. The set below uses the
    // same layout.
    EXPECT_EQ(entries(l), std::vector<std::string>{"1"});
    EXPECT_EQ(l.Record->Find("1")->Items.size(), 2u);

    SerializableHashSet<std::string> set{"x"};
    BinaryValue s = BinaryCodec<SerializableHashSet<std::string>>::Write(set);
    EXPECT_EQ(entries(s), std::vector<std::string>{"1"});
    EXPECT_EQ(s.Record->Find("1")->Items[0].Text, "x");

    SerializableBinaryDictionary<int> dictionary;
    // "b" goes in before "a" so that the checks can tell insertion order from sorted order.
    dictionary["b"] = 2;
    dictionary["a"] = 1;
    BinaryValue d = BinaryCodec<SerializableBinaryDictionary<int>>::Write(dictionary);
    EXPECT_EQ(entries(d), (std::vector<std::string>{"b", "a", "___keys"}));
    ASSERT_EQ(d.Record->Find("___keys")->Items.size(), 2u);
    EXPECT_EQ(d.Record->Find("___keys")->Items[0].Text, "b") << "keys in enumeration order";

    SerializableDictionary<Side, int> byEnum;
    byEnum[Side::Away] = 3;
    BinaryValue e = BinaryCodec<SerializableDictionary<Side, int>>::Write(byEnum);
    // An enumeration used as a key is written by its member name, like an enumeration value.
    EXPECT_EQ(entries(e), (std::vector<std::string>{"Away", "___keys"}));

    SerializableBinaryDictionary<int> clash;
    // A dictionary stores its own key list under this name beside the user's entries. A user's key
    // of the same name would collide with it, so writing has to fail.
    clash["___keys"] = 1;
    EXPECT_THROW(BinarySerializer::Serialize(clash), SerializationError)
        << "the name of the key list is no key";
}

TEST(SerializableContainers, TheDictionarysXmlFormIsItemsOfKeyAndValue) {
    SerializableDictionary<std::string, int> d;
    d["one"] = 1;
    d["two"] = 2;
    const std::string xml = XmlSerializer::Serialize(d);
    // Drops the white space after each '>', so that "<item>", a line break and "<key>" become
    // "<item><key>" and the check does not depend on the indentation.
    std::string compact; // without the indentation between elements
    for (size_t i = 0; i < xml.size(); ++i) {
        compact += xml[i];
        if (xml[i] == '>')
            while (i + 1 < xml.size() && std::isspace(static_cast<unsigned char>(xml[i + 1])))
                ++i;
    }
    EXPECT_NE(compact.find("<Dictionary "), std::string::npos) << xml;
    EXPECT_NE(
        compact.find("<item><key>one</key><value>1</value></item><item><key>two</key><value>2</value></item>"
                     "</Dictionary>"),
        std::string::npos)
        << xml;
    EXPECT_EQ((*XmlSerializer::Deserialize<SerializableDictionary<std::string, int>>(xml)), d);

    const std::string empty = XmlSerializer::Serialize(SerializableDictionary<std::string, int>());
    // The written form of an empty dictionary, an element with separate start and end tags and a
    // self-closing one must all read as empty, not as null.
    for (const std::string& text :
         {empty, std::string("<Dictionary></Dictionary>"), std::string("<Dictionary/>")}) {
        auto read = XmlSerializer::Deserialize<SerializableDictionary<std::string, int>>(text);
        ASSERT_TRUE(read) << text;
        EXPECT_TRUE(read->Empty()) << text;
    }
    // In turn: an item without a key, one without a value, the same key twice, and a value that is
    // not a number. A repeated key is an error and does not overwrite the first.
    for (const char* bad :
         {"<Dictionary><item><value>1</value></item></Dictionary>",
          "<Dictionary><item><key>a</key></item></Dictionary>",
          "<Dictionary><item><key>a</key><value>1</value></item><item><key>a</key><value>2</value>"
          "</item></Dictionary>",
          "<Dictionary><item><key>a</key><value>x</value></item></Dictionary>"})
        EXPECT_THROW((XmlSerializer::Deserialize<SerializableDictionary<std::string, int>>(bad)),
                     SerializationError)
            << bad;
}

TEST(SerializableContainers, BrokenBinaryInputIsRefusedWithAClearError) {
    Squad squad = SquadCases()[2].make();
    const std::vector<std::uint8_t> good = BinarySerializer::Serialize(squad);
    // Every cut-off form of a good record.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        EXPECT_THROW(BinarySerializer::Deserialize<Squad>(cut), SerializationError) << n << " bytes";
    }
    auto bytes = [](std::initializer_list<int> b) {
        std::vector<std::uint8_t> v;
        for (int x : b)
            v.push_back(static_cast<std::uint8_t>(x));
        return v;
    };
    // Puts the four start bytes in front, so that these inputs get past the first check and fail
    // at the fault they are meant to show.
    auto prefix = [](std::vector<std::uint8_t> tail) {
        tail.insert(tail.begin(), {'Q', 'X', 'B', '1'});
        return tail;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> input;
        const char* message;
    };
    // A complete, valid record with one byte too many: the reader must notice that input remains
    // after the record ends.
    std::vector<std::uint8_t> trailing = good;
    trailing.push_back(0);
    std::vector<std::uint8_t> deep = prefix(bytes({0, 1, 1, 'x'}));
    // Repeats the same opening a thousand times without closing anything. The reader must stop at
    // a depth limit of its own and not run out of stack.
    for (int i = 0; i < 1000; ++i)
        deep.push_back(6), deep.push_back(1);
    for (const Case& c : {
             // The expected message is checked as well as the type, because SerializationError
             // alone would not show that the input failed for the intended reason.
             Case{"no start", bytes({'X', 'M', 'L', '1', 0, 0}), "does not begin with QXB1"},
             Case{"a huge length", prefix(bytes({0xff, 0xff, 0xff, 0xff, 0x0f})), "more than the bytes left"},
             Case{"an endless length",
                  prefix(bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01})),
                  "too long"},
             Case{"an unknown kind", prefix(bytes({0, 1, 1, 'x', 42})), "unknown kind of value 42"},
             Case{"a bad boolean", prefix(bytes({0, 1, 1, 'x', 1, 7})), "neither 0 nor 1"},
             Case{"an entry twice", prefix(bytes({0, 2, 1, 'x', 0, 1, 'x', 0})), "there twice"},
             Case{"nesting without end", deep, "nested too deep"},
             Case{"bytes after the record", trailing, "bytes after the record"},
         }) {
        try {
            BinarySerializer::Deserialize<Squad>(c.input);
            ADD_FAILURE() << c.what << " was read";
        } catch (const SerializationError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
    // Well-formed records of the wrong shape.
    EXPECT_THROW(BinarySerializer::Deserialize<Piece>(good), SerializationError) << "a Squad is no Piece";
    // "3" is the key of Piece::Number. The record itself is well formed, so only the kind of the
    // value is wrong, and the error must give the path to it.
    BinaryRecord wrongKind(Engine::FullTypeName<Piece>());
    wrongKind.AddValue("3", BinaryValue::OfText("nine"));
    try {
        BinarySerializer::Deserialize<Piece>(wrongKind.Encode());
        ADD_FAILURE() << "a text read as a number";
    } catch (const SerializationError& e) {
        EXPECT_NE(std::string(e.what()).find("/3: expected a whole number, found a text"), std::string::npos)
            << e.what();
    }
    BinaryRecord noKeys(Engine::FullTypeName<Squad>());
    // Gives Numbers a record with no "___keys" entry, without which a dictionary cannot be read
    // back.
    noKeys.AddValue("2", BinaryValue::OfRecord(BinaryRecord("x")));
    EXPECT_THROW(BinarySerializer::Deserialize<Squad>(noKeys.Encode()), SerializationError);
}

TEST(SerializableContainers, CopiesAreDeepAndFieldCopiesMatchNameAndType) {
    Squad squad = SquadCases()[2].make();
    for (Piece& p : squad.Pieces)
        p = Kept(p);
    Squad copy = Quarnix::Utils::GenericCopier<Squad>::DeepCopy(squad);
    EXPECT_TRUE(copy == squad);
    ASSERT_TRUE(copy.Keeper);
    EXPECT_NE(copy.Keeper.get(), squad.Keeper.get()) << "a new object, not a shared one";
    // Changing the copy and then reading the original shows that the two share no piece, which
    // comparing the pointers alone proves only for the outer object.
    copy.Keeper->Name = "changed";
    EXPECT_EQ(squad.Keeper->Name, "Gk");
    EXPECT_TRUE(Quarnix::Utils::CloneUtils::Clone(squad) == squad);

    // The pointer's static type is the base class, so the cast below succeeds only if Clone
    // rebuilt the object by its runtime class.
    std::shared_ptr<Quarnix::Core::BinarySerializableObject> base =
        std::make_shared<Piece>(MakePiece("P", 4));
    auto cloned = std::dynamic_pointer_cast<Piece>(Quarnix::Utils::CloneUtils::Clone(base));
    ASSERT_TRUE(cloned) << "the copy keeps its class";
    EXPECT_EQ(*cloned, Kept(MakePiece("P", 4)));
    EXPECT_NE(cloned.get(), base.get());

    Source a{7, "seven", 2.5f};
    Target b{"keep", "old", 9.0};
    // The target comes first and the source second. Speed is float in one and double in the other
    // and is not converted, so b keeps 9.0 and does not become 2.5. Only Name agrees in both name
    // and type.
    Quarnix::Utils::CloneUtils::ApplyAvailableFields(b, a);
    EXPECT_EQ(b.Number, "keep") << "nothing copied between members of different types";
    EXPECT_EQ(b.Speed, 9.0);
    EXPECT_EQ(b.Name, "seven");
}

} // namespace ZoltTest
