#pragma once

// The chat phrases live with the texts that name them.
#include "app/MessageType.h"
