// How a key is named to the player: the label a keyboard prints on it, from the X keysym it types.
#pragma once

#include <string>

// "A" for "a", "SPACE", "F1", "ESC", "É" for "eacute", "В" for "Cyrillic_ve" (in UTF-8), "KP Add";
// "" when X knows no such keysym.
std::string keyLabel(const std::string& keysymName);
