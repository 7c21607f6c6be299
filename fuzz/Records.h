#pragma once

// The records the game reads from files: the user's folder and the shipped configs.

#include "app/AppModel.h"
#include "app/GameConfig.h"
#include "app/GameSettings.h"
#include "app/LocalisationData.h"
#include "app/TextsConfig.h"
#include "app/UserTournament.h"
