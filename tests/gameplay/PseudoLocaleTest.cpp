// The GUI in the pseudo-language the build makes from the template ("qps": every letter accented,
// half of them past Latin-1, every text 40 % longer), in the smallest window laid out for: every
// text shown is translated and drawn as written, in the menu, in play, with the help, and on each
// page of the settings panel, each with the longest texts its settings give; and whole in its box,
// in the menu and the heads-up display. Pictures of each are left in the run folder.
#include "GameplayFixture.h"

#include "ControlBindings.h"
#include "MenuLayout.h"
#include "Settings.h"
#include "SettingsPanel.h"
#include "TextChecks.h"

#include <CEGUI/String.h>
#include <CEGUI/Window.h>

#include <cstdio>
#include <set>
#include <string>

#include "Translation.h"

namespace {
const char* const PSEUDO_LANGUAGE = "qps";
// The game takes its language from the settings at start.
const std::string PSEUDO_SETTING = std::string("language = ") + PSEUDO_LANGUAGE + "\n";
const char* const PAGE_NAMES[SETTINGS_PAGES] = {"game", "display", "accessibility", "controls"};

// The letters the pseudo-language writes: accented Latin ones, from Latin-1 up to Latin Extended
// Additional.
bool accentedLetter(CEGUI::utf32 c)
{
    return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF);
}

// A UTF-8 byte that follows a character's first: a text whose bytes were taken for Latin-1
// characters shows one for each character past ASCII; the pseudo-language writes none of them.
bool continuationByte(CEGUI::utf32 c)
{
    return c >= 0x80 && c <= 0xBF;
}

bool plainLetter(CEGUI::utf32 c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Why `text` does not read as the pseudo-language, or "" when it does: UTF-8 taken for Latin-1
// (garbled), a word of plain letters that is no key's name (English left), or words without an
// accented letter. Numbers and the keys' names stay as they are in every language.
std::string untranslated(const CEGUI::String& text, const std::set<CEGUI::String>& keyNames)
{
    bool accented = false, words = false;
    CEGUI::String word;
    for (CEGUI::String::size_type i = 0; i <= text.length(); ++i) {
        const CEGUI::utf32 c = i < text.length() ? text[i] : ' ';
        if (continuationByte(c)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned int>(c));
            return std::string("garbled: ") + code;
        }
        accented = accented || accentedLetter(c);
        if (plainLetter(c) || (c >= '0' && c <= '9')) {
            word += c;
            continue;
        }
        if (!word.empty() && !keyNames.count(word)) {
            int letters = 0;
            for (const CEGUI::utf32 w : word)
                letters += plainLetter(w);
            if (letters > 1)
                return "English: " + std::string(word.c_str());
            words = words || letters > 0;
        }
        word.clear();
    }
    return words && !accented ? "no accented letter" : "";
}

} // namespace

class PseudoLocaleTest : public GameplayTest
{
protected:
    // The catalogue's folder, which the settings' language is looked for in.
    PseudoLocaleTest() { Translation::useCatalogues(BARRELS_LOCALE_PSEUDO); }
    // The other tests of the program read the code's English, as they did before.
    ~PseudoLocaleTest() override { Translation::choose({}); }

    // Every text shown reads as the pseudo-language.
    void expectShownTranslated() { expectShown(false); }
    // And fits its box whole.
    void expectShownTranslatedAndWhole() { expectShown(true); }

    // A picture for the record: "pseudo-locale-<what>-800x600.png" in the run folder.
    void picture(const std::string& what)
    {
        harness().screenshot((mRunDir / ("pseudo-locale-" + what + "-" + std::to_string(RenderWindow::WIDTH) + "x" +
                                         std::to_string(RenderWindow::HEIGHT) + ".png"))
                                 .string());
    }

private:
    void expectShown(bool whole)
    {
        TestGame& g = game();
        std::set<CEGUI::String> keyNames;
        for (int action = 0; action < ControlBindings::ACTIONS; ++action) {
            const OIS::KeyCode key = g.mControls.key(static_cast<ControlBindings::Action>(action));
            keyNames.insert(ControlBindings::keyName(key, g.keyLabel(key)));
        }
        expectShown(*g.mGuiRoot, keyNames, whole);
    }

    void expectShown(CEGUI::Window& window, const std::set<CEGUI::String>& keyNames, bool whole)
    {
        if (!window.isEffectiveVisible())
            return;
        const CEGUI::String text = window.getText();
        if (!text.empty()) {
            EXPECT_EQ("", untranslated(text, keyNames)) << window.getName() << " \"" << text << "\"";
            if (whole)
                expectShownWhole(&window, frameOf(window), text);
        }
        for (std::size_t child = 0; child < window.getChildCount(); ++child)
            expectShown(*window.getChildAtIdx(child), keyNames, whole);
    }
};

// The menu; then play with the heads-up display's longest texts (level 4 with a score of -100, a best
// score of 100, the relaxed clock, the sound's notice, the hint); then the help, for tapped charging.
TEST_F(PseudoLocaleTest, TheMenuAndTheHeadsUpDisplayReadTranslatedAndFit)
{
    writeFile(SettingsFile::NAME, PSEUDO_SETTING + "charging = tap\ntime_limits = relaxed\n");
    TestGame& g = game();
    expectShownTranslatedAndWhole();
    picture("menu");

    newGame();
    g.mLevel = 4;
    g.mShotsFired = g.mBarrelsPlaced + 100;
    g.mHighScore = 100;
    holdKey(OIS::KC_M, 1);
    ASSERT_TRUE(g.mSoundNotice && g.mSoundNotice->isVisible());
    expectShownTranslatedAndWhole();
    picture("play");

    holdKey(OIS::KC_F1, 1);
    ASSERT_TRUE(g.mHelpWindow->isVisible());
    expectShownTranslatedAndWhole();
    picture("help");
}

// Each page of the panel, with the longest values its captions show; and a control's button
// waiting for its key.
TEST_F(PseudoLocaleTest, EverySettingsPageReadsTranslated)
{
    writeFile(SettingsFile::NAME, PSEUDO_SETTING + "charging = tap\ntime_limits = relaxed\npad_look_speed = 720\n");
    TestGame& g = game();
    g.openSettings();
    SettingsPanel& panel = *g.mSettingsPanel;
    ASSERT_TRUE(panel.isOpen());
    DisplayView display;
    display.videoModes = {"1920 x 1080"};
    display.antiAliasingLevels = {"0", "16"};
    display.choice.videoMode = "1920 x 1080";
    display.choice.antiAliasing = "16";
    display.waitsForRestart = true;
    panel.showDisplay(display);

    for (int page = 0; page < SETTINGS_PAGES; ++page) {
        SCOPED_TRACE(PAGE_NAMES[page]);
        showSettingsPage(panel, page);
        expectShownTranslatedAndWhole();
        picture(std::string("settings-") + PAGE_NAMES[page]);
    }
    click(panel.control(CHARGE_CONTROL_ROW));
    ASSERT_TRUE(panel.waitingForControl());
    expectShownTranslatedAndWhole();
}
