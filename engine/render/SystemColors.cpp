/*
 * Keeps one palette for the whole program, built on first use; Set overwrites it in place.
 */
#include "engine/render/SystemColors.h"

namespace Engine {

namespace {
SystemColors& Installed() {
    static SystemColors colors;
    return colors;
}
} // namespace

const SystemColors& SystemColors::Current() {
    return Installed();
}

void SystemColors::Set(const SystemColors& colors) {
    Installed() = colors;
}

} // namespace Engine
