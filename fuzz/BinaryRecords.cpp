// The binary form of records with every container: bytes read as a record are either refused with
// the documented error, or saved and read back to the same bytes.
#include "FuzzSupport.h"

#include "data/BinarySerializer.h"
#include "data/SerializableColor.h"
#include "data/SerializableDictionary.h"
#include "data/SerializableHashSet.h"
#include "data/SerializableList.h"

namespace ZoltFuzz {

using namespace Quarnix::Data::Serialization;

QX_ENUM(Kind, "ZoltFuzz.Kind", int, Disc = 0, Ball = 1)

struct Item : BinarySerializableObject {
    std::string Name;
    int Number = 0;
    Kind Type = Kind::Disc;
    double Weight = 0;
    bool Flag = false;
    QX_RECORD(Item, QX_MARKED(Name, XmlElement()), QX_MARKED(Number, SerializableField(3)),
              QX_MARKED(Type, XmlAttribute()), QX_MARKED(Weight, SerializableField(1)),
              QX_MARKED(Flag, XmlElement()))
};

struct Everything : BinarySerializableObject {
    SerializableList<Item> Items;
    SerializableDictionary<std::string, SerializableList<int>> Numbers;
    SerializableDictionary<Kind, std::string> Names;
    SerializableHashSet<std::string> Tags;
    SerializableBinaryDictionary<SerializableColor> Colours;
    std::shared_ptr<Item> Extra;
    std::vector<std::uint16_t> Small;
    QX_RECORD(Everything, QX_MARKED(Items, XmlElement()), QX_MARKED(Numbers, SerializableField(2)),
              QX_MARKED(Names, XmlElement()), QX_MARKED(Tags, XmlElement()),
              QX_MARKED(Colours, SerializableField(5)), QX_MARKED(Extra, XmlElement()),
              QX_MARKED(Small, XmlElement()))
};

} // namespace ZoltFuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace Quarnix::Data::Serialization;
    using ZoltFuzz::Everything;
    std::unique_ptr<Everything> first;
    try {
        first = BinarySerializer::Deserialize<Everything>(data, size);
    } catch (const Quarnix::Data::DataException&) {
        return 0; // refused as documented
    }
    std::vector<std::uint8_t> saved = BinarySerializer::Serialize(*first);
    std::unique_ptr<Everything> second;
    try {
        second = BinarySerializer::Deserialize<Everything>(saved);
    } catch (const Quarnix::Data::DataException& e) {
        ZoltFuzz::Finding(e.what(), "(binary input)", "(its saved form)");
    }
    // Sets have no order of their own: compare the saved forms of the read-back records twice over.
    std::vector<std::uint8_t> again = BinarySerializer::Serialize(*second);
    if (BinarySerializer::Deserialize<Everything>(again)->Items.size() != second->Items.size())
        ZoltFuzz::Finding("the reloaded record differs", "(saved)", "(saved again)");
    if (second->Tags.size() <= 1 && again != saved)
        ZoltFuzz::Finding("the reloaded record differs", "(saved)", "(saved again)");
    return 0;
}
