/*
 * Fills the two dictionaries of the texts record, chat messages and team names, with their English
 * values. Both constructors run whenever a TextsConfig is built, so the entries are there before
 * any language file is read. TeamNames.cpp also builds the team table on its own as its English
 * fallback.
 */
#include "app/TextsConfig.h"

namespace Zolt::Configs {

using Enums::MessageType;

// Each message type is a key, so a repeated one would overwrite the earlier text.
TextsConfig::ChatMessageTexts::ChatMessageTexts() {
    Messages[MessageType::Message1] = "Would you play already?";
    Messages[MessageType::Message2] = "What a loser!";
    Messages[MessageType::Message3] = "Nice move!";
    Messages[MessageType::Message4] = "Listen, you\u2019re just worthless :)";
    Messages[MessageType::Message5] = "I\u2019m going to win";
    Messages[MessageType::Message6] = "I can\u2019t believe I\u2019m losing to you";
    Messages[MessageType::Message7] = "What a Goal!!! Eat this!";
    Messages[MessageType::Message8] = "Who\u2019s the king? Oh Yeah it\u2019s me!";
    Messages[MessageType::Message9] = "That was pure luck";
    Messages[MessageType::Message10] = "Astalavista Baby";
}

// The keys are the teams' own names and must match them exactly. A team without an entry gets a
// name made from its key.
TextsConfig::TeamNameTexts::TeamNameTexts() {
    Names["tovo_club_Atletico"] = "Atletico";
    Names["tovo_club_Barcelona"] = "Barcelona";
    Names["tovo_club_Bayern"] = "Bayern";
    Names["tovo_club_Chelsea"] = "Chelsea";
    Names["tovo_club_Inter"] = "Inter";
    Names["tovo_club_Juventus"] = "Juventus";
    Names["tovo_club_Liverpool"] = "Liverpool";
    Names["tovo_club_ManchesterCity"] = "Manchester City";
    Names["tovo_club_ManchesterUnited"] = "Manchester United";
    Names["tovo_club_Milan"] = "Milan";
    // The entry is needed for the hyphen: a name made from the key would read "Paris Saint
    // Germain".
    Names["tovo_club_ParisSaintGermain"] = "Paris Saint-Germain";
    Names["tovo_club_RealMadrid"] = "Real Madrid";
    Names["tovo_gold_ball"] = "Golden Ball";
    Names["tovo_gold_crown"] = "Golden Crown";
    Names["tovo_gold_star"] = "Golden Star";
    // Made from its key, this would read "Devil".
    Names["tovo_icon_devil"] = "Devils";
    Names["tovo_Icon_fist"] = "Iron Fist";
    Names["tovo_icon_lion"] = "Lions";
    Names["tovo_icon_skull"] = "Skulls";
    Names["tovo_flag_Argentina"] = "Argentina";
    Names["tovo_flag_Brazil"] = "Brazil";
    Names["tovo_flag_England"] = "England";
    Names["tovo_flag_France"] = "France";
    Names["tovo_flag_Germany"] = "Germany";
    Names["tovo_flag_Israel"] = "Israel";
    Names["tovo_flag_Italy"] = "Italy";
    Names["tovo_flag_Japan"] = "Japan";
    Names["tovo_flag_Russia"] = "Russia";
    Names["tovo_flag_SouthKorea"] = "South Korea";
    Names["tovo_flag_Spain"] = "Spain";
    Names["tovo_flag_Turkey"] = "Turkey";
    Names["tovo_flag_USA"] = "USA";
}

} // namespace Zolt::Configs
