#pragma once

#include "core/Enum.h"

namespace Zolt::Enums {

/// The fixed chat phrases; only the number travels, each device shows its own text for it.
QX_ENUM(MessageType, "Zolt.Enums.MessageType", int, Message1 = 0, Message2 = 1, Message3 = 2, Message4 = 3,
        Message5 = 4, Message6 = 5, Message7 = 6, Message8 = 7, Message9 = 8, Message10 = 9)

} // namespace Zolt::Enums
