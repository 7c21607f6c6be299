#pragma once

// The online modes' commands live in modes/remote/.
#include "modes/remote/RemoteAIInitCommand.h"
#include "modes/remote/RemoteGameCommands.h"
