// The language setting as the player meets it: chosen on the panel it shows at once everywhere, is
// kept in the settings file and read at the next start; Russian's letters drawn whole at every
// step of the large font, the menu and the panel pictured in it (left in the run folder).
#include "GameplayFixture.h"

#include "MenuLayout.h"
#include "SettingsPanel.h"
#include "SteppedFont.h"
#include "TextChecks.h"

#include <OgreRenderWindow.h>

#include <CEGUI/Font.h>
#include <CEGUI/widgets/Scrollbar.h>

#include "Translation.h"
#include "../support/EnglishDesktop.h"

namespace {

// A window's text as the player reads it, in UTF-8.
std::string shown(const CEGUI::Window* window)
{
    return window->getText().c_str();
}
}

class LanguageTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ENGLISH_DESKTOP);
        Translation::useCatalogues(BARRELS_LOCALE);
    }
    void TearDown() override { Translation::choose({}); }

    void openPanelAt(int page)
    {
        holdKey(OIS::KC_F2, 1);
        ASSERT_TRUE(game().mSettingsPanel->isOpen());
        click(game().mSettingsPanel->tab(page));
    }
    // The language row's slider moved to `place` (0 the system's, then the catalogues by code).
    void chooseLanguage(int place)
    {
        static_cast<CEGUI::Scrollbar*>(game().mSettingsPanel->control(LANGUAGE_ROW))
            ->setScrollPosition(static_cast<float>(place));
    }
    int placeOf(const std::string& code)
    {
        const std::vector<Translation::Language> languages = Translation::available();
        for (std::size_t i = 0; i < languages.size(); ++i) {
            if (languages[i].code == code)
                return static_cast<int>(i) + 1;
        }
        ADD_FAILURE() << "no catalogue for " << code;
        return 0;
    }
    CEGUI::Window* menuButton(const char* name) { return game().mMenuWindow->getChild(name); }
};

// The row: the system's language first, then every catalogue by its own name.
TEST_F(LanguageTest, TheRowListsEveryCatalogueByItsOwnName)
{
    openPanelAt(ACCESS_PAGE);
    EXPECT_EQ("Language: System language", shown(game().mSettingsPanel->window()->getChild("LanguageCaption")));
    chooseLanguage(placeOf("ru"));
    EXPECT_EQ("Язык: Русский", shown(game().mSettingsPanel->window()->getChild("LanguageCaption")));
    chooseLanguage(placeOf("pt_BR"));
    EXPECT_EQ("Idioma: Português (Brasil)", shown(game().mSettingsPanel->window()->getChild("LanguageCaption")));
}

// Chosen in a game paused on the panel: the menu, the panel, the heads-up lines and the help in
// German at once, and back to the desktop's English the same way; the file keeps the choice.
TEST_F(LanguageTest, ChosenOnThePanelItShowsAtOnceAndIsKept)
{
    newGame();
    harness().frame(FRAME);
    openPanelAt(ACCESS_PAGE);
    chooseLanguage(placeOf("de"));
    EXPECT_EQ("de", game().mSettings.language);
    EXPECT_EQ("Beenden", shown(menuButton("QuitGame")));
    EXPECT_EQ("Neues Spiel", shown(menuButton("NewGame")));
    EXPECT_EQ("Einstellungen", shown(game().mSettingsButton));
    EXPECT_EQ("Spiel", shown(game().mSettingsPanel->tab(GAME_PAGE)));
    EXPECT_EQ("Zurück", shown(game().mSettingsPanel->control(BACK_ROW)));
    const std::string score = std::to_string(game().mBarrelsPlaced - game().mShotsFired);
    EXPECT_EQ("Level: 1   Punkte: " + score, shown(game().mInfoWindow));
    EXPECT_EQ(0u, shown(game().mHelpWindow).rfind("Ziel ist es, alle Fässer vom Podest", 0)) << shown(game().mHelpWindow);
    // The keys' printed words too; letters and F-keys stay as they are.
    EXPECT_NE(std::string::npos, shown(game().mHelpWindow).find("LEERTASTE")) << shown(game().mHelpWindow);
    EXPECT_EQ("Drücke F1 für die Anleitung.", shown(game().mHelpHintWindow));
    EXPECT_EQ("LEERTASTE / A", shown(game().mSettingsPanel->control(CHARGE_CONTROL_ROW)));
    EXPECT_TRUE(log().has("Language: de"));

    holdKey(OIS::KC_ESCAPE, 1);
    game().finishSettingsSaves();
    EXPECT_NE(std::string::npos, readFile(SettingsFile::NAME).find("\nlanguage = de\n"));

    openPanelAt(ACCESS_PAGE);
    chooseLanguage(0);
    EXPECT_EQ("", game().mSettings.language);
    EXPECT_EQ("Quit", shown(menuButton("QuitGame")));
    EXPECT_EQ("Level: 1   Score: " + score, shown(game().mInfoWindow));
    EXPECT_EQ("Language: System language", shown(game().mSettingsPanel->window()->getChild("LanguageCaption")));
}

// The file's language at the next start, before the first frame; every text shown in it has its
// translation.
TEST_F(LanguageTest, TheFilesLanguageStandsFromTheStart)
{
    writeFile(SettingsFile::NAME, "language = ru\n");
    const LogRecorder startUp;
    harness();
    EXPECT_EQ("Выход", shown(menuButton("QuitGame")));
    EXPECT_TRUE(startUp.has("Language: ru"));
    newGame();
    harness().frames(3, FRAME);
    holdKey(OIS::KC_F1, 1);
    for (int page = 0; page < SETTINGS_PAGES; ++page)
        openPanelAt(page), holdKey(OIS::KC_F2, 1);
    for (const std::string& line : startUp.lines)
        EXPECT_EQ(std::string::npos, line.find("Untranslated text")) << line;
}

// Russian's letters are drawn whole by every text's font, at the menu's font step for each window
// size: the large steps draw Cyrillic's page too, a piece a frame, and a glyph wider than its
// fellows in its own texture.
TEST_F(LanguageTest, RussianLettersAreDrawnWholeAtEveryStep)
{
    writeFile(SettingsFile::NAME, "language = ru\n");
    const struct
    {
        unsigned int width, height;
    } sizes[] = {{800, 600}, {1280, 800}, {2560, 1600}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        game().mRenderWindow->resize(size.width, size.height);
        game().windowResized(game().mRenderWindow);
        // Until the step is made, the nearest one made stands in.
        for (int frame = 0; frame < 200 && !game().mGuiFont->made(CEGUI::Sizef(float(size.width), float(size.height)));
             ++frame)
            harness().frame(0.1f);
        // The fonts that are not stepped draw a page when a text first needs it.
        harness().render();
        for (CEGUI::Window* window : {menuButton("NewGame"), menuButton("QuitGame"), game().mSettingsButton}) {
            const CEGUI::Font* font = window->getFont();
            for (const CEGUI::utf32 letter : window->getText())
                EXPECT_TRUE(SteppedFont::drawnWhole(*font, letter))
                    << window->getName() << " U+" << std::hex << unsigned(letter) << " in " << font->getName();
        }
    }
    game().mRenderWindow->resize(800, 600);
    game().windowResized(game().mRenderWindow);
    harness().frames(4, 0.1f);
    harness().render();
    harness().screenshot((mRunDir / "language-ru-menu.png").string());
    openPanelAt(ACCESS_PAGE);
    harness().render();
    harness().screenshot((mRunDir / "language-ru-panel.png").string());
}

// A stepped font draws the letters it is told of the way it draws Latin-1: the step asked for at
// once, the steps ahead a piece at a time.
TEST_F(LanguageTest, AStepDrawsTheLettersItIsToldOfAheadOfUse)
{
    harness();
    SteppedFont font("fkp-16");
    const CEGUI::Sizef window(800, 600);
    font.drawAlso(U"ЖЯ");
    CEGUI::Font& first = font.fit(window);
    for (const char32_t letter : std::u32string(U"ЖЯé"))
        EXPECT_TRUE(SteppedFont::drawnWhole(first, letter)) << "U+" << std::hex << unsigned(letter);
    font.setTextScale(2);
    EXPECT_EQ(&first, &font.fit(window)) << "the nearest step made stands in";
    int pieces = 0;
    while (font.wants(false, window, window) && pieces < 1000) {
        font.make(false, window, window);
        ++pieces;
    }
    EXPECT_GT(pieces, 2) << "drawn a piece at a time";
    CEGUI::Font& second = font.fit(window);
    ASSERT_NE(&first, &second);
    for (const char32_t letter : std::u32string(U"ЖЯé"))
        EXPECT_TRUE(SteppedFont::drawnWhole(second, letter)) << "U+" << std::hex << unsigned(letter);
}

// Every language's menu in the smallest window laid out for: its words whole in their buttons (the
// menu widens for "Nouvelle partie", it does not grow taller), the Settings button whole in the
// window below it.
TEST_F(LanguageTest, EveryLanguagesMenuFitsTheSmallestWindow)
{
    for (const Translation::Language& language : Translation::available()) {
        SCOPED_TRACE(language.code);
        Settings settings = game().mSettings;
        settings.language = language.code;
        game().changeSettings(settings);
        harness().frames(2, FRAME);
        for (const char* button : {"NewGame", "QuitGame"})
            expectShownWhole(menuButton(button), frameOf(*menuButton(button)), menuButton(button)->getText());
        const CEGUI::Rectf menu = game().mMenuWindow->getUnclippedOuterRect().get();
        const CEGUI::Rectf below = game().mSettingsButton->getUnclippedOuterRect().get();
        expectShownWhole(game().mSettingsButton, frameOf(*game().mSettingsButton), game().mSettingsButton->getText());
        EXPECT_GE(below.top(), menu.bottom());
        EXPECT_LE(below.bottom(), static_cast<float>(RenderWindow::HEIGHT));
        EXPECT_GE(menu.left(), 0.0f);
        EXPECT_LE(menu.right(), static_cast<float>(RenderWindow::WIDTH));
    }
}
