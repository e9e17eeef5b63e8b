// Program entry: reads the command line, finds the game's files, runs the application and reports
// any error that escapes it.
#include "CommandLine.h"
#include "Core.h"
#include "DesktopWindow.h"
#include "ErrorReport.h"
#include "FatalError.h"
#include "Installation.h"
#include "LeakCheck.h"
#include "PhysicsMemory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include <unistd.h>

#include "Translation.h"

namespace {

// play()'s answer when the display settings saved last failed to start the engine.
const int kStartAgainAsking = -1;

// The game itself, from its installation to its end; the application is gone when it returns.
int play(bool configure)
{
    Core application;
    try {
        Installation installed;
        if (findInstallation(installed)) {
            application.setFileLocations(installed.share, installed.config, installed.state);
            // The best score (and any screenshot) is written into the working directory.
            if (chdir(installed.data.c_str()) != 0)
                throw std::runtime_error(Translation::formatted(_("cannot enter %s"), installed.data.c_str()));
        }
        application.chooseDisplayDialog(configure);
    } catch (const std::exception& e) {
        std::cerr << "barrels: " << e.what() << std::endl;
        return EXIT_FAILURE;
    }
    // The engine's log and settings and the best score are written there; without it the engine
    // would drop its log silently and the best score would be lost at the end.
    if (access(".", W_OK) != 0) {
        char folder[4096];
        reportFatalError(Translation::formatted(
            _("%s: cannot write in this folder, where the game keeps its log, settings and best score"),
            getcwd(folder, sizeof folder) ? folder : "."));
        return EXIT_FAILURE;
    }

    // What went wrong in full, where in the code too: that is what a bug report needs.
    try {
        application.run();
    } catch (const ShellApplication::DisplaySettingsFailed& e) {
        std::cerr << "barrels: "
                  << Translation::formatted(_("the display settings saved last cannot start the game (%s); starting "
                                              "again with the display dialog"),
                                            e.what())
                  << std::endl;
        return kStartAgainAsking;
    } catch (const std::exception&) {
        application.releaseForErrorReport();
        reportFatalError(describeError(std::current_exception()));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv)
{
    usePhysicsMemoryInHugePages();
    // Before anything is said: --help and the messages below are in the player's language.
    Translation::useCatalogues(catalogueFolder());
    const CommandLine line = readCommandLine(argc, argv);
    if (line.status >= 0)
        return line.status;

    // Without a display the engine's renderer fails inside its own start-up, in a way that cannot be
    // reported once it has unloaded itself: say it plainly first.
    std::string display;
    if (!displayReachable(display)) {
        const std::string named = display.empty() ? std::string(_("(DISPLAY is not set)")) : "\"" + display + "\"";
        std::cerr << "barrels: "
                  << Translation::formatted(_("cannot open the X display %s: the game needs a graphical desktop"),
                                            named.c_str())
                  << std::endl;
        return EXIT_FAILURE;
    }

    const int status = play(line.configure);
    if (status == kStartAgainAsking) {
        // The engine cannot start twice in one process: a new one asks for the settings.
        char* again[] = {argv[0], const_cast<char*>(CONFIGURE_OPTION), nullptr};
        execv("/proc/self/exe", again);
        std::cerr << "barrels: " << Translation::formatted(_("cannot start again: %s"), std::strerror(errno))
                  << std::endl;
        return EXIT_FAILURE;
    }
    checkLeaksNow();
    return status;
}
