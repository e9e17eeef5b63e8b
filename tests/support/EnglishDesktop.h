// The environment a language test runs under, whatever the suite's: LANG=C with LANGUAGE=de, which
// gettext's rule reads as English. Set as the program loads, before the first lookup reads it.
#pragma once

#include <cstdlib>

inline const bool ENGLISH_DESKTOP = [] {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "C", 1);
    setenv("LANGUAGE", "de", 1);
    return true;
}();
