// The command line read in-process: what it asks of the game, the usage errors and their status, and
// the error text a player reads when the game ends on an error.
#include "CommandLine.h"
#include "ErrorReport.h"

#include <OgreException.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {
CommandLine read(std::vector<std::string> words)
{
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return readCommandLine(static_cast<int>(words.size()), argv.data());
}
}

// The answers that print (--help, --version) close standard output and are left to the binary's own
// tests; what asks for the game, and what is refused with status 2 and a pointer to --help.
TEST(CommandLine, AsksForTheGameOrRefusesWithStatusTwo)
{
    const struct
    {
        std::vector<std::string> words;
        int status;
        bool configure;
        const char* error; // the first line on standard error
    } cases[] = {
        {{"/usr/games/barrels"}, -1, false, ""},
        {{"barrels", "--configure"}, -1, true, ""},
        {{"barrels", "--conf"}, -1, true, ""},
        {{"barrels", "--", "--configure"}, 2, false, "barrels: extra operand '--configure'"},
        {{"barrels", "--bogus"}, 2, false, "barrels: unrecognized option '--bogus'"},
        {{"./barrels", "-x"}, 2, false, "barrels: invalid option -- 'x'"},
        {{"barrels", "--configure=yes"}, 2, false, "barrels: option '--configure' doesn't allow an argument"},
        {{"barrels", "play"}, 2, false, "barrels: extra operand 'play'"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        const CommandLine line = read(c.words);
        const std::string error = testing::internal::GetCapturedStderr();
        const std::string said = c.words.back();
        EXPECT_EQ(c.status, line.status) << said;
        EXPECT_EQ(c.configure, line.configure) << said;
        EXPECT_EQ(std::string(c.error), error.substr(0, error.find('\n'))) << said;
        if (c.status == 2) {
            EXPECT_NE(std::string::npos, error.find("\nTry 'barrels --help' for more information.\n")) << error;
        }
    }
}

// The engine's errors are reported in full, where in the code too: that is what a bug report needs.
TEST(ErrorReport, TheEnginesErrorsInFullTheOthersByTheirText)
{
    try {
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "Cannot locate Crosshair.overlay", "Loader::load");
    } catch (const Ogre::Exception&) {
        const std::string report = describeError(std::current_exception());
        for (const char* part : {"FileNotFoundException", "Cannot locate Crosshair.overlay", "Loader::load",
                                 "CommandLineTest.cpp", "line"})
            EXPECT_NE(std::string::npos, report.find(part)) << part << " in: " << report;
    }
    EXPECT_EQ("settings.cfg: a folder", describeError(std::make_exception_ptr(std::runtime_error("settings.cfg: a folder"))));
}
