#pragma once

#include "data/JSonSerializer.h"
#include "data/XmlSerializer.h"

namespace Quarnix::Data::Serialization {

/// Enters a record class in the registries of every format, so that a stored object of it can be
/// read back behind a pointer to one of its bases ("$type" / xsi:type) before any was written.
template <class T> void RegisterType() {
    JsonDetail::Register<T>();
    XmlDetail::Register<T>();
}

} // namespace Quarnix::Data::Serialization
