#pragma once

#include <string>

namespace Zolt::Server {

/// Up to two initials of a display name, upper-case ("Ada Lovelace" -> "AL", "zed" -> "Z").
/// Letters and digits outside A-Z and 0-9 are left out; "?" when nothing is left.
std::string InitialsOf(const std::string& name);

/// A square PNG picture of `size` pixels: the initials in white on a colour chosen from `id`
/// (the same id always gets the same colour).
std::string AvatarPng(const std::string& id, const std::string& name, int size);

} // namespace Zolt::Server
