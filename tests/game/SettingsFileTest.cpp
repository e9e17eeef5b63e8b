// The settings file on its own: what files read as, what a rewrite keeps, and how a save fails.
#include "Settings.h"

#include "MouseLook.h"
#include "ScratchFolder.h"

#include <OISKeyboard.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// A failed comparison shows the settings as their file would.
void PrintTo(const Settings& settings, std::ostream* out)
{
    *out << "\n" << SettingsFile::text(settings, {});
}

namespace {

// The settings file and the old sound file in a scratch folder.
class SettingsFileTest : public ScratchFolderTest
{
protected:
    // Both paths lie in the fixture's scratch folder, so no case touches the player's real
    // settings.
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        // The settings file's full path under the name the code under test uses.
        mFile = (mFolder / SettingsFile::NAME).string();
        // The old sound file's path, read alongside the settings file.
        mLegacy = (mFolder / SettingsFile::LEGACY_SOUND_FILE).string();
    }

    // These two are members, not tests, so that the decimal comma test can run them again under
    // another locale.
    void readsEveryCase();
    void keepsThePlayersLinesThroughASave();

    std::string mFile;
    std::string mLegacy;
};

// Lines around a cut at the read limit: a first line, filler, then a line the limit cuts through or
// a line that ends the file exactly at the limit.
const std::size_t LIMIT = SettingsFile::READ_LIMIT;
// Sets volume to 5, so a read that stops before the cut line still ends with volume 5.
const std::string FIRST = "volume = 5\n";
// Placed to begin ten bytes before the limit; reading its cut part would give volume 1 instead of
// 5.
const std::string CUT_LINE = "volume = 100\n"; // its first ten bytes say "volume = 1"
// A comment line exactly size bytes long: '#', size - 2 x's and a newline, so filler(5) is
// "#xxx\n". Size must be at least 2.
std::string filler(std::size_t size)
{
    return "#" + std::string(size - 2, 'x') + "\n";
}

// Each case lays out the settings file and/or the old file, reads them, and compares the settings,
// the problems in order, and the old file's contents.
void SettingsFileTest::readsEveryCase()
{
    const struct
    {
        const char* name;
        // nullopt means no file at all; "" means an empty file, which must read the same.
        std::optional<std::string> file;
        std::optional<std::string> legacy;
        // From the defaults.
        std::function<void(Settings&)> change;
        // Each after the file's path.
        std::vector<std::string> problems;
    } cases[] = {
        {"no file", std::nullopt, std::nullopt, nullptr, {}},
        {"empty", "", std::nullopt, nullptr, {}},
        {"every key changed, in blanks and every case",
         "mouse_sensitivity = 0.2\npad_look_speed=300\n\tinvert_look\t=\tYES\nvolume = 40 \r\nsound = Off\n"
         "  rumble = false\nlanding_marker = 1\nstatistics = No\nfull_screen = True\n"
         "ask_display_settings = off\ncharging = Tap\nbarrel_markings = on\ntime_limits = NONE\n"
         "text_size = 150",
         std::nullopt,
         [](Settings& s) {
             // Spacing, tabs, case and a trailing "\r" are all tolerated: "\tinvert_look\t=\tYES"
             // and "volume = 40 \r" both read.
             s.mouseSensitivity = 0.2;
             s.padLookSpeed = 300;
             s.invertLook = true;
             s.volume = 40;
             // "Off" reads as off: the words on and off are matched in any case.
             s.sound = false;
             s.rumble = false;
             s.landingMarker = true;
             s.statistics = false;
             s.fullScreen = true;
             s.askDisplaySettings = false;
             // "Tap" reads as the between-taps charging mode.
             s.charging = CHARGE_BETWEEN_TAPS;
             s.barrelMarkings = true;
             // "NONE" reads as the no-clock choice.
             s.timeLimits = CLOCK_NONE;
             s.textSize = TEXT_150;
         },
         {}},
        {"the other words for on and off",
         "full_screen = on\nrumble = 0\n",
         std::nullopt,
         [](Settings& s) {
             // "on" and "0" are accepted besides true/false, yes/no and 1.
             s.fullScreen = true;
             s.rumble = false;
         },
         {}},
        {"lines that cannot be read",
         "volume 50\nmouse_sensitivity = fast\npad_look_speed = 200x\nmouse_sensitivity = 0.2x\n"
         "sound = maybe\nvolume = 50.5\nvolume =\nrumble = on off\ncharging = both\n",
         std::nullopt,
         nullptr,
         {":1: volume 50: no '='; ignored", ":2: mouse_sensitivity = fast: not a number; using 0.13",
          ":3: pad_look_speed = 200x: not a number; using 120",
          ":4: mouse_sensitivity = 0.2x: not a number; using 0.13", ":5: sound = maybe: not on or off; using on",
          ":6: volume = 50.5: not a whole number; using 100", ":7: volume = : not a whole number; using 100",
          ":8: rumble = on off: not on or off; using on", ":9: charging = both: not hold or tap; using hold"}},
        {"a decimal comma, as a German locale writes numbers",
         "mouse_sensitivity = 0,2\npad_look_speed = 1,5e2\n",
         std::nullopt,
         nullptr,
         {":1: mouse_sensitivity = 0,2: not a number; using 0.13",
          ":2: pad_look_speed = 1,5e2: not a number; using 120"}},
        {"just out of range, and far",
         "mouse_sensitivity = 0.0099\nmouse_sensitivity = 1.001\npad_look_speed = 9.99\npad_look_speed = 720.01\n"
         "volume = -1\nvolume = 101\nvolume = 99999999999\nmouse_sensitivity = nan\npad_look_speed = inf\n"
         "mouse_sensitivity = 1e999\n",
         std::nullopt,
         nullptr,
         {":1: mouse_sensitivity = 0.0099: out of range 0.01 to 1; using 0.13",
          ":2: mouse_sensitivity = 1.001: out of range 0.01 to 1; using 0.13",
          ":3: pad_look_speed = 9.99: out of range 10 to 720; using 120",
          ":4: pad_look_speed = 720.01: out of range 10 to 720; using 120",
          ":5: volume = -1: out of range 0 to 100; using 100", ":6: volume = 101: out of range 0 to 100; using 100",
          ":7: volume = 99999999999: out of range 0 to 100; using 100",
          ":8: mouse_sensitivity = nan: out of range 0.01 to 1; using 0.13",
          ":9: pad_look_speed = inf: out of range 10 to 720; using 120",
          ":10: mouse_sensitivity = 1e999: out of range 0.01 to 1; using 0.13"}},
        {"the lowest values",
         "mouse_sensitivity = 0.01\npad_look_speed = 10\nvolume = 0\n",
         std::nullopt,
         [](Settings& s) {
             // Each lower bound is itself accepted: 0.01, 10 and 0 read without a problem.
             s.mouseSensitivity = 0.01;
             s.padLookSpeed = 10;
             s.volume = 0;
         },
         {}},
        {"the highest values",
         "volume = 0\nmouse_sensitivity = 1\npad_look_speed = 720\nvolume = 100\n",
         std::nullopt,
         [](Settings& s) {
             // Volume is not changed here: its later line, 100, counts and equals the default.
             s.mouseSensitivity = 1;
             s.padLookSpeed = 720;
         },
         {}},
        {"controls by their names, in any case; a name that is none keeps the design's",
         "key_help = H\nkey_pause = p\nbutton_sound = NONE\nbutton_help = left_shoulder\nkey_sound = é\n"
         "key_landing_marker = \nbutton_charge = z\nkey_settings = kc_f3\n",
         std::nullopt,
         [](Settings& s) {
             // Key names match in any case: "H" and "p" read.
             s.helpKey = OIS::KC_H;
             s.pauseKey = OIS::KC_P;
             // "NONE" reads as button 0.
             s.soundButton = 0;
             // "left_shoulder" reads as button 11. The four names that read as nothing below keep
             // the design's binding, each with a problem.
             s.helpButton = 11;
         },
         {":5: key_sound = é: not the name of a key; using m",
          ":6: key_landing_marker = : not the name of a key; using g",
          ":7: button_charge = z: not none, a, b, x, y, back, start, dpad_up, dpad_down, dpad_left, dpad_right, "
          "left_shoulder, right_shoulder, left_stick or right_stick; using a",
          ":8: key_settings = kc_f3: not the name of a key; using f2"}},
        {"a language by its code, kept as written; system for the desktop's",
         "language = pt_BR\n", std::nullopt, [](Settings& s) { s.language = "pt_BR"; }, {}},
        {"the desktop's language, in any case", "language = de\nlanguage = SYSTEM\n", std::nullopt, nullptr, {}},
        {"a language that is no code: a path, a place, nothing",
         "language = ../../etc\nlanguage = de/LC_MESSAGES\nlanguage = \nlanguage = .hidden\n"
         "language = de_DE.UTF-8@euro_and_then_some_more_x\n",
         std::nullopt,
         nullptr,
         {":1: language = ../../etc: not a language's code (de, pt_BR) or system; using system",
          ":2: language = de/LC_MESSAGES: not a language's code (de, pt_BR) or system; using system",
          ":3: language = : not a language's code (de, pt_BR) or system; using system",
          ":4: language = .hidden: not a language's code (de, pt_BR) or system; using system",
          ":5: language = de_DE.UTF-8@euro_and_then_some_more_x: not a language's code (de, pt_BR) or system; using "
          "system"}},
        {"unknown keys",
         "colour = red\nVolume = 5\nsound_effects = off\n= 4\nvolume.max = 7\n",
         std::nullopt,
         nullptr,
         {}},
        {"a repeated key: the last line that reads counts",
         "volume = 10\nvolume = 20\npad_look_speed = 200\npad_look_speed = 9000\n",
         std::nullopt,
         [](Settings& s) {
             // Volume takes the last line's 20. The pad speed keeps 200, because its last line is
             // out of range, and the problem's "using 200" names that earlier value instead of the
             // default.
             s.volume = 20;
             s.padLookSpeed = 200;
         },
         {":4: pad_look_speed = 9000: out of range 10 to 720; using 200"}},
        {"comments and blank lines",
         "# volume = 5\n\n   \t\n  # sound = off\nvolume = 7 \n#\n",
         std::nullopt,
         [](Settings& s) { s.volume = 7; },
         {}},
        {"the old sound file alone", std::nullopt, "sound off\n", [](Settings& s) { s.sound = false; }, {}},
        {"the old sound file, and a file without a sound line",
         "volume = 50\n",
         "sound off",
         [](Settings& s) {
             // The old file's "sound off" needs no trailing newline. The nearby cases show that a
             // first line of "sound on", extra words, or "sound off" on a later line leave sound
             // on.
             s.volume = 50;
             s.sound = false;
         },
         {}},
        {"a sound line wins over the old file", "sound = on\n", "sound off\n", nullptr, {}},
        {"even a sound line that cannot be read",
         "sound = loud\n",
         "sound off\n",
         nullptr,
         {":1: sound = loud: not on or off; using on"}},
        {"the old file saying on", "", "sound on\n", nullptr, {}},
        {"the old file saying more", "", "sound off, please\n", nullptr, {}},
        {"the old file saying off on its second line", "", "\nsound off\n", nullptr, {}},
        {"a line cut by the read limit is not read",
         FIRST + filler(LIMIT - 10 - FIRST.size()) + CUT_LINE + "statistics = off\n",
         std::nullopt,
         [](Settings& s) { s.volume = 5; },
         {": longer than 65536 bytes; the rest is ignored, and dropped when the settings are saved"}},
        {"a file of exactly the read limit is read whole",
         filler(LIMIT - 10) + "volume = 7",
         std::nullopt,
         [](Settings& s) { s.volume = 7; },
         {}},
    };
    // Both files are removed first, so a case with no file really has none.
    for (const auto& c : cases) {
        fs::remove(mFile);
        fs::remove(mLegacy);
        // A file is written only when the case gives one.
        if (c.file)
            write(mFile, *c.file);
        if (c.legacy)
            write(mLegacy, *c.legacy);
        // The expected settings start from the defaults, and each case applies only its own
        // changes.
        Settings expected = Settings::defaults();
        if (c.change)
            c.change(expected);
        std::vector<std::string> problems;
        // Each expected problem is given in the case without the path, which is prefixed here.
        for (const std::string& problem : c.problems)
            problems.push_back(mFile + problem);

        const SettingsFile::Reading reading = SettingsFile::read(mFile, mLegacy);
        EXPECT_EQ(expected, reading.settings) << c.name;
        EXPECT_EQ(problems, reading.problems) << c.name;
        // With no old file the expectation is an empty text; with one, reading must leave it byte
        // for byte.
        EXPECT_EQ(c.legacy.value_or(""), contents(mLegacy)) << c.name << ": the old file is only read";
    }
}

// The shared cases run in the test's starting locale.
TEST_F(SettingsFileTest, ReadsEachLineItCanAndNamesTheOthers)
{
    readsEveryCase();
}

TEST_F(SettingsFileTest, ADefaultIsTheDesignsValue)
{
    const Settings settings = Settings::defaults();
    // The mouse sensitivity's default is the MouseLook constant itself.
    EXPECT_EQ(MOUSE_SENSITIVITY, settings.mouseSensitivity);
    EXPECT_EQ(120, settings.padLookSpeed);
    EXPECT_FALSE(settings.invertLook);
    EXPECT_EQ(100, settings.volume);
    EXPECT_TRUE(settings.sound);
    EXPECT_TRUE(settings.rumble);
    EXPECT_FALSE(settings.landingMarker);
    EXPECT_TRUE(settings.statistics);
    EXPECT_FALSE(settings.fullScreen);
}

// What the game says of a file it cannot read, which it then never writes over.
const std::string KEPT = "; using the defaults, and leaving the file as it is: changes last until the game ends";

TEST_F(SettingsFileTest, SomethingInThePlaceOfTheFileGivesTheDefaults)
{
    // A directory where the file should be.
    fs::create_directory(mFile);
    SettingsFile::Reading reading = SettingsFile::read(mFile, mLegacy);
    EXPECT_EQ(Settings::defaults(), reading.settings);
    EXPECT_EQ(std::vector<std::string>{mFile + ": not a regular file" + KEPT}, reading.problems);

    fs::remove(mFile);
    // A FIFO with no writer; opening it for reading could wait forever unless the read avoids
    // that.
    ASSERT_EQ(0, ::mkfifo(mFile.c_str(), 0600));
    reading = SettingsFile::read(mFile, mLegacy);
    EXPECT_EQ(std::vector<std::string>{mFile + ": not a regular file" + KEPT}, reading.problems)
        << "a FIFO with no writer, read without waiting for one";
    // unreadable is set, and the write below is refused because of it.
    EXPECT_TRUE(reading.unreadable);
    EXPECT_FALSE(SettingsFile::write(mFile, "volume = 40\n")) << "never written over";
    // The refused write left the FIFO in place.
    EXPECT_TRUE(fs::is_fifo(mFile));
}

TEST_F(SettingsFileTest, AFileThePlayerMayNotReadGivesTheDefaults)
{
    // The test stops if the asAPlayer helper hit a fatal failure.
    ASSERT_NO_FATAL_FAILURE(asAPlayer());
    write(mFile, "volume = 5\n");
    write(mLegacy, "sound off\n");
    // With no permission bits left, opening the file for reading fails.
    fs::permissions(mFile, fs::perms::none);
    const SettingsFile::Reading reading = SettingsFile::read(mFile, mLegacy);
    Settings expected = Settings::defaults();
    expected.sound = false; // the file gives no sound line, so M's old choice holds
    EXPECT_EQ(expected, reading.settings);
    // The system's error text, here "Permission denied", follows the path, and then the note that
    // the file is kept.
    EXPECT_EQ(std::vector<std::string>{mFile + ": Permission denied" + KEPT}, reading.problems);
    EXPECT_TRUE(reading.unreadable);
    EXPECT_FALSE(SettingsFile::write(mFile, "volume = 40\n")) << "never written over";
    // Once reading is allowed again, the file turns out untouched. lines holds each line without
    // its newline, hence the added "\n".
    fs::permissions(mFile, fs::perms::owner_read);
    EXPECT_EQ("volume = 5\n", SettingsFile::read(mFile, mLegacy).lines.front() + "\n");
}

void SettingsFileTest::keepsThePlayersLinesThroughASave()
{
    fs::remove(mFile);
    // The file has a comment, two volume lines, an unknown key, a blank line, a decimal comma
    // value ending in "\r\n", and a last comment with no newline.
    write(mFile, "# mine\nvolume = 30\ncolour = red\n\nmouse_sensitivity = 0,2\r\nvolume = 40\n   # last");
    write(mLegacy, "sound off\n");
    const SettingsFile::Reading before = SettingsFile::read(mFile, mLegacy);
    // The one problem is the decimal comma line.
    ASSERT_EQ(1u, before.problems.size());
    ASSERT_EQ(40, before.settings.volume);
    // The file has no sound line, so the old file's "sound off" holds.
    ASSERT_FALSE(before.settings.sound);

    Settings changed = before.settings;
    changed.volume = 55;
    changed.padLookSpeed = 250.5;
    // Shortest exact form: six digits, as printf's %g gives them, would read back as 0.3.
    changed.mouseSensitivity = 0.1 + 0.2;
    // text rewrites the lines read before with the changed settings; write puts the result in the
    // file's place.
    ASSERT_TRUE(SettingsFile::write(mFile, SettingsFile::text(changed, before.lines)));

    // Known keys are rewritten where they stood, with the first volume line taking 55 and the
    // second dropped. The unreadable line becomes the new value, "\r" is gone and "   # last" gets
    // its newline. Unknown, blank and comment lines stay as they were. Keys the file lacked follow
    // in a fixed order, sound among them, written as off.
    EXPECT_EQ("# mine\n"
              "volume = 55\n"
              "colour = red\n"
              "\n"
              "mouse_sensitivity = 0.30000000000000004\n"
              "   # last\n"
              "pad_look_speed = 250.5\n"
              "invert_look = off\n"
              "sound = off\n"
              "rumble = on\n"
              "landing_marker = off\n"
              "statistics = on\n"
              "full_screen = off\n"
              "charging = hold\n"
              "time_limits = designed\n"
              "barrel_markings = off\n"
              "text_size = 100\n"
              "language = system\n"
              "ask_display_settings = on\n"
              "key_charge = space\nkey_pause = escape\nkey_help = f1\nkey_landing_marker = g\nkey_sound = m\n"
              "key_settings = f2\nkey_full_screen = f11\n"
              "button_charge = a\nbutton_pause = start\nbutton_help = back\nbutton_landing_marker = y\n"
              "button_sound = x\nbutton_settings = none\nbutton_full_screen = none\n",
              contents(mFile));
    // The saved text reads back to exactly the settings written, with no problems.
    const SettingsFile::Reading after = SettingsFile::read(mFile, mLegacy);
    EXPECT_EQ(changed, after.settings);
    EXPECT_TRUE(after.problems.empty());
    // Only the two files remain, so the save's temporary file was renamed or removed.
    EXPECT_EQ((std::vector<std::string>{SettingsFile::NAME, SettingsFile::LEGACY_SOUND_FILE}), folderNames())
        << "no temporary left";
    // The old file is only read, even now that sound is written in the settings file.
    EXPECT_EQ("sound off\n", contents(mLegacy));
    // A plain new file's permissions, not mkstemp's private ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // umask(0) returns the current mask, and the line above puts it straight back. The new file
    // must get 0666 less that mask, as a plain created file would.
    EXPECT_EQ(static_cast<fs::perms>(0666 & ~mask), fs::status(mFile).permissions());
}

TEST_F(SettingsFileTest, ASaveKeepsThePlayersLinesWhereTheyStood)
{
    keepsThePlayersLinesThroughASave();
}

TEST_F(SettingsFileTest, AFailedSaveLeavesTheOldFileAndNoTemporary)
{
    // The refused writes below depend on permissions, which the asAPlayer helper must have set up
    // first.
    ASSERT_NO_FATAL_FAILURE(asAPlayer());
    // The rename fails: a folder that is not empty stands in the file's place.
    fs::create_directory(mFile);
    // A non-empty directory, so the final rename cannot replace it.
    write(mFile + "/inside", "x");
    EXPECT_FALSE(SettingsFile::write(mFile, "volume = 40\n"));
    // The failed save left no temporary file beside the directory.
    EXPECT_EQ(std::vector<std::string>{SettingsFile::NAME}, folderNames());
    // The file inside the directory is still there and unchanged.
    EXPECT_EQ("x", contents(mFile + "/inside"));

    fs::remove_all(mFile);
    write(mFile, "volume = 30\n");
    // With write permission gone from the folder, no temporary file can be made there.
    fs::permissions(mFolder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(SettingsFile::write(mFile, "volume = 40\n"));
    // Permissions come back before checking, so the folder can be read and later removed.
    fs::permissions(mFolder, fs::perms::owner_all);
    // The old file keeps its contents after the failed save.
    EXPECT_EQ("volume = 30\n", contents(mFile));
    EXPECT_EQ(std::vector<std::string>{SettingsFile::NAME}, folderNames());
}

// The game runs in the player's locale; one that writes 0,13 must change nothing. The locale is built
// from the C library's sources into a folder of our own, so that no machine needs it installed.
TEST_F(SettingsFileTest, ReadsAndWritesTheSameUnderADecimalComma)
{
    // A German locale writes its decimal point as a comma.
    const char* const commaLocale = "de_DE.UTF-8";
    // mkdtemp replaces the X's in place, so pattern must be a writable array.
    char pattern[] = "/tmp/barrels-locales-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(pattern));
    const fs::path locales = pattern;
    // LOCPATH is saved so it can be put back; a null result means it was unset.
    const char* const before = std::getenv("LOCPATH");
    // The destructor runs on every way out, including a failed ASSERT and GTEST_SKIP. It puts back
    // LOCPATH and the locale, then removes the built locale folder.
    struct Restore
    {
        fs::path locales;
        std::optional<std::string> locpath;
        std::string locale;
        ~Restore()
        {
            if (locpath)
                ::setenv("LOCPATH", locpath->c_str(), 1);
            else
                ::unsetenv("LOCPATH");
            // The locale name was copied into a std::string when restore was made, because later
            // setlocale calls may overwrite the text setlocale returned.
            std::setlocale(LC_ALL, locale.c_str());
            std::error_code ignored;
            // The error_code overload keeps a failed removal from throwing out of a destructor.
            fs::remove_all(locales, ignored);
        }
    } restore{locales, before ? std::optional<std::string>(before) : std::nullopt, std::setlocale(LC_ALL, nullptr)};

    // localedef writes the locale into the test's own folder; "2>&1" sends its errors into the
    // captured output.
    const std::string command = "localedef -i de_DE -f UTF-8 " + (locales / commaLocale).string() + " 2>&1";
    FILE* const localedef = ::popen(command.c_str(), "r");
    ASSERT_NE(nullptr, localedef) << std::strerror(errno);
    std::string output;
    char buffer[256];
    // All of localedef's output is gathered, to explain a skip.
    while (std::fgets(buffer, sizeof buffer, localedef))
        output += buffer;
    // A machine whose localedef cannot build the locale skips this test instead of failing it.
    if (::pclose(localedef) != 0)
        GTEST_SKIP() << "localedef cannot build " << commaLocale << ": " << output;

    // LOCPATH makes the C library look in the folder just built for its locales.
    ASSERT_EQ(0, ::setenv("LOCPATH", locales.c_str(), 1));
    ASSERT_NE(nullptr, std::setlocale(LC_ALL, commaLocale)) << "the C library does not find the locale just built";
    // This confirms that the locale really writes a comma before running the shared bodies.
    ASSERT_STREQ(",", std::localeconv()->decimal_point);
    // Both shared bodies run again: a decimal comma locale must change neither what is read nor
    // what is written.
    readsEveryCase();
    keepsThePlayersLinesThroughASave();
}

} // namespace
