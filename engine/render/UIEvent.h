#pragma once

// The widget event lives with the engine's core now.
#include "engine/UIEvent.h"
