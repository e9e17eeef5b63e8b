#include "CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <getopt.h>

#include "Translation.h"

namespace {

// What --help prints, a paragraph a text: the usage line and options first, then the keys, pads
// and files. Every line fits in 80 columns, translated too.
const char* const USAGE[] = {
    N_("Usage: barrels [OPTION]...\n"
       "Play Barrels, a 3D physics game: knock the barrels off the platform in time.\n"),
    N_("Barrels stand in rows on a wooden platform; knock every one of them off before\n"
       "the level's time runs out.\n"),
    N_("Options:\n"
       "  -h, --help       show this text and exit\n"
       "      --version    show the version and license and exit\n"
       "      --configure  show the engine's display dialog, also when the settings\n"
       "                   say not to ask at start\n"),
    N_("Keys, at first (the settings' Controls page binds others):\n"
       "  hold SPACE     charge a shot; release it to fire where you look\n"
       "  mouse          look around while playing; the cursor in the menu\n"
       "  ESC            pause and show the menu; ESC again goes back to the game\n"
       "  F1             show or hide the instructions\n"
       "  F11            full screen and back\n"
       "  M              sound on or off\n"
       "  G              landing marker on or off: where a charging shot would land\n"
       "  F2             settings: sensitivity, inverted look, volume, rumble, the\n"
       "                 display (video mode, full screen, vertical sync), charging\n"
       "                 by taps, the level clock, the controls and more\n"
       "  arrows, Enter  in the menu and the settings: move the focus, change, press\n"),
    N_("Gamepads: either stick looks, right trigger or A charges and fires,\n"
       "Start = ESC, Back = F1, Y = G, X = M; in menus the D-pad moves, A presses,\n"
       "B goes back.\n"),
    N_("Files, when installed (started from a build tree, all stay in the working\n"
       "directory):\n"
       "  $XDG_CONFIG_HOME/barrels/settings.cfg  the settings' choices\n"
       "  $XDG_CONFIG_HOME/barrels/ogre.cfg      engine settings\n"
       "  $XDG_STATE_HOME/barrels/Ogre.log       engine log\n"
       "  $XDG_DATA_HOME/barrels/high.score      best score (high-relaxed.score and\n"
       "                                         high-untimed.score: other clocks)\n"
       "Unset, XDG_CONFIG_HOME is ~/.config, XDG_STATE_HOME ~/.local/state and\n"
       "XDG_DATA_HOME ~/.local/share.\n"),
};

// The paragraphs translated, a blank line between them.
std::string usage()
{
    std::string text;
    for (const char* paragraph : USAGE)
        text += (text.empty() ? "" : "\n") + std::string(_(paragraph));
    return text;
}

// The version's line stays as it is for tools; the rest is the player's to read.
const char kVersion[] = "barrels " BARRELS_VERSION "\n";
const char* const kLicense = N_("Copyright (C) The Barrels developers\n"
                                "License MIT: <https://opensource.org/licenses/MIT>\n"
                                "This is free software: you are free to change and redistribute it.\n"
                                "There is NO WARRANTY, to the extent permitted by law.\n");

// Writes text to standard output and closes it, so that a write that fails (a full disk, a closed
// pipe) is reported and exits 1 rather than passing as done.
int printAll(const char* text)
{
    std::fputs(text, stdout);
    const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
    const int flushError = errno;
    const bool closed = std::fclose(stdout) == 0;
    if (flushed && closed)
        return EXIT_SUCCESS;
    std::fprintf(stderr, "barrels: %s\n",
                 Translation::formatted(_("write error: %s"), std::strerror(flushed ? errno : flushError)).c_str());
    return EXIT_FAILURE;
}

int usageError()
{
    std::fputs(_("Try 'barrels --help' for more information.\n"), stderr);
    return 2;
}

} // namespace

const char CONFIGURE_OPTION[] = "--configure";

CommandLine readCommandLine(int argc, char** argv)
{
    enum
    {
        kVersionOption = 1,
        kConfigure
    };
    const option options[] = {{"help", no_argument, nullptr, 'h'},
                              {"version", no_argument, nullptr, kVersionOption},
                              {CONFIGURE_OPTION + 2, no_argument, nullptr, kConfigure},
                              {nullptr, 0, nullptr, 0}};
    CommandLine line;
    // getopt's own messages name argv[0]: the game calls itself barrels wherever it was started from.
    if (argc < 1)
        return line;
    std::vector<char*> arguments(argv, argv + argc + 1); // with the closing null pointer
    char name[] = "barrels";
    arguments[0] = name;
    optind = 0; // from the start, also when read before
    for (;;) {
        switch (getopt_long(argc, arguments.data(), "h", options, nullptr)) {
        case -1:
            if (optind < argc) {
                std::fprintf(stderr, "barrels: %s\n", Translation::formatted(_("extra operand '%s'"), arguments[optind]).c_str());
                line.status = usageError();
            }
            return line;
        case 'h':
            line.status = printAll(usage().c_str());
            return line;
        case kVersionOption:
            line.status = printAll((kVersion + std::string(_(kLicense))).c_str());
            return line;
        case kConfigure:
            line.configure = true;
            break;
        default: // getopt_long has named the option
            line.status = usageError();
            return line;
        }
    }
}

