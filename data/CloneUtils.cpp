#include "data/CloneUtils.h"

namespace Quarnix::Utils {

std::shared_ptr<Core::BinarySerializableObject>
CloneUtils::Clone(const std::shared_ptr<Core::BinarySerializableObject>& object) {
    using namespace Quarnix::Data::Serialization;
    if (!object) return nullptr;
    const auto* entry = BinaryDetail::Registry::Find(std::type_index(typeid(*object)));
    if (!entry)
        throw SerializationError("The class " + Engine::FullTypeName(typeid(*object)) +
                                 " is not registered for serialization");
    BinaryRecord record(entry->FullName);
    entry->Write(dynamic_cast<const void*>(object.get()), record);
    // Through the bytes, as any deep copy: what the form does not keep is not copied.
    BinaryRecord copy = BinaryRecord::Decode(record.Encode());
    return entry->Read(copy, "");
}

} // namespace Quarnix::Utils
