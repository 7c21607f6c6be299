/*
 * Fills in the built-in English chat lines, the one group whose texts are dictionary entries
 * rather than plain members.
 */
#include "app/TextsConfig.h"

namespace Zolt::Configs {

using Enums::MessageType;

// Runs whenever a TextsConfig is built, so the ten messages have a text before any file is read. A
// new message type needs its line here.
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

} // namespace Zolt::Configs
