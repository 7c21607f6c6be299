#pragma once

#include "data/BinarySerializer.h"
#include "data/GenericCopier.h"

#include <memory>
#include <set>
#include <string>
#include <typeinfo>

namespace Quarnix::Utils {

/// Deep copies, and copies of the members two records have in common.
class CloneUtils {
public:
    template <class T> static T Clone(const T& object) { return GenericCopier<T>::DeepCopy(object); }

    /// A deep copy of an object known only by a base pointer; its class must have been written, read or
    /// registered once (`RegisterBinaryType<T>()`). Empty for an empty pointer.
    static std::shared_ptr<Core::BinarySerializableObject>
    Clone(const std::shared_ptr<Core::BinarySerializableObject>& object);

    /// Copies every member of `source` into the member of `target` with the same name and type
    /// (the first such member of each, when a name and type pair is declared twice).
    template <class TTarget, class TSource>
    static void ApplyAvailableFields(TTarget& target, const TSource& source) {
        using namespace Quarnix::Data::Serialization;
        std::set<std::string> seen;
        ForEachField<TSource>([&](const char* name, auto sourceMember) {
            using S = std::remove_cvref_t<decltype(source.*sourceMember)>;
            if (!seen.insert(std::string(name) + "_" + typeid(S).name()).second) return;
            bool copied = false;
            ForEachField<TTarget>([&](const char* targetName, auto targetMember) {
                using D = std::remove_cvref_t<decltype(target.*targetMember)>;
                if constexpr (std::is_same_v<S, D>) {
                    if (!copied && std::string(targetName) == name) {
                        target.*targetMember = source.*sourceMember;
                        copied = true;
                    }
                }
            });
        });
    }
    /// The same over the members that stand for properties: in this code the declared members are
    /// both, so it copies what ApplyAvailableFields copies.
    template <class TTarget, class TSource>
    static void ApplyAvailableProperties(TTarget& target, const TSource& source) {
        ApplyAvailableFields(target, source);
    }
};

} // namespace Quarnix::Utils
