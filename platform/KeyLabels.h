// How a key is named to the player: the label a keyboard prints on it, from the X keysym it types.
#pragma once

#include <string>

// "A" for "a", "SPACE", "F1", "ESC", "É" for "eacute", "В" for "Cyrillic_ve" (in UTF-8), "KP Add";
// "" when X knows no such keysym.
std::string keyLabel(const std::string& keysymName);

// A label as the player reads it in the chosen language: a word's ("SPACE" is "LEERTASTE" in German);
// anything else as it is. keyLabel()'s words stay English for the log.
std::string keyWordShown(const std::string& label);
