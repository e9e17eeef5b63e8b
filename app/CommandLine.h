// The command line: GNU-style options, the answers they print, and what they ask of the game.
#pragma once

struct CommandLine
{
    // The exit status when the command line asks for something other than the game (an answer
    // printed, or a usage error reported), else -1.
    int status = -1;
    // --configure: the engine's display dialog at this start, whatever the settings say.
    bool configure = false;
};

// Long options by any unambiguous prefix, "--" ends the options, no operands; messages name the
// program "barrels" wherever it was started from.
CommandLine readCommandLine(int argc, char** argv);

// The option that asks for the display dialog, as a new start of the game is given it.
extern const char CONFIGURE_OPTION[];
