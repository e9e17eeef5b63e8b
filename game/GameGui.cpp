// Menus and heads-up display.
#include "Game.h"

#include "GameEvents.h"
#include "GameSound.h"
#include "GuiLog.h"
#include "LevelBuilder.h"
#include "MenuLayout.h"
#include "SettingsPanel.h"
#include "SteppedFont.h"
#include "TextFit.h"

#include <OgreException.h>
#include <OgreRenderWindow.h>

#include <CEGUI/Logger.h>
#include <CEGUI/Exceptions.h>
#include <CEGUI/Font.h>
#include <CEGUI/FontManager.h>
#include <CEGUI/GUIContext.h>
#include <CEGUI/ImageManager.h>
#include <CEGUI/MouseCursor.h>
#include <CEGUI/RendererModules/Ogre/Renderer.h>
#include <CEGUI/Scheme.h>
#include <CEGUI/SchemeManager.h>
#include <CEGUI/System.h>
#include <CEGUI/WindowManager.h>
#include <CEGUI/falagard/WidgetLookManager.h>
#include <CEGUI/widgets/Editbox.h>
#include <CEGUI/widgets/MultiLineEditbox.h>
#include <CEGUI/widgets/ProgressBar.h>
#include <CEGUI/widgets/PushButton.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Translation.h"

namespace {
CEGUI::UDim fraction(float value)
{
    return CEGUI::UDim(value, 0);
}

void place(CEGUI::Window* window, const GuiBox& box)
{
    window->setXPosition(fraction(box.x));
    window->setYPosition(fraction(box.y));
    window->setWidth(fraction(box.width));
    window->setHeight(fraction(box.height));
}

// The resolution belongs to the font, so it changes every window drawn with it.
void setFontNativeResolution(const CEGUI::Window* window, const CEGUI::Sizef& resolution)
{
    const CEGUI::Font* font = window->getFont();
    CEGUI::FontManager::getSingleton().get(font->getName()).setNativeResolution(resolution);
}

// The heads-up texts' font, and the native resolution the design gives it.
const char* const HUD_FONT = "fkp-16";
const CEGUI::Sizef HUD_FONT_RESOLUTION(420, 200);
// The font's own size is the help's; the heads-up lines are drawn a point larger, 9 points, so that
// their capitals stand 9 pixels tall.
const float HUD_LINE_SCALE = 9.0f / 8;
// A heads-up window's font keeps the native resolution it has.
const CEGUI::Sizef KEEP_RESOLUTION(0, 0);

// The heads-up boxes as designed, fractions of the window: the hint and the help below it at the
// left, the time and the clock below it in the middle, the level and score and the best score below
// them at the right, and a notice in the middle. Each grows to hold its text, from the side it
// stands at; the hint and the boxes at the right are wide enough for their longest texts in the
// smallest window played (800 x 600).
const GuiBox HINT_BOX = {0, 0, 0.2f, 0.05f};
const GuiBox HELP_BOX = {0, 0.2f, 0.25f, 0.25f};
const GuiBox TIME_BOX = {0.45f, 0, 0.15f, 0.2f};
const GuiBox CLOCK_BOX = {0.45f, 0.2f, 0.15f, 0.05f};
const GuiBox INFO_BOX = {0.82f, 0, 0.18f, 0.05f};
const GuiBox HIGH_SCORE_BOX = {0.82f, 0.1f, 0.18f, 0.05f};
const GuiBox NOTICE_BOX = {0.4f, 0.3f, 0.2f, 0.06f};
// Pixels between boxes side by side.
const float HUD_GAP = 8;

// A heads-up window: a box of text the player reads but cannot edit, hidden until a game starts.
// A multi-line box wraps its words.
struct HudWindow
{
    const char* name;
    const char* type;
    CEGUI::Window* Game::*member;
    GuiBox box;
    const char* text;
    const char* tooltip;         // none when null
    const char* font;            // the default font when null
    CEGUI::Sizef fontResolution; // the native resolution given to its font, unless zero
};

CEGUI::Window* makeHudWindow(const HudWindow& row, CEGUI::Window* parent, GuiTexts& texts)
{
    CEGUI::Window* window = CEGUI::WindowManager::getSingleton().createWindow(row.type, row.name);
    parent->addChild(window);
    place(window, row.box);
    CEGUI::MultiLineEditbox* lines = dynamic_cast<CEGUI::MultiLineEditbox*>(window);
    if (lines)
        lines->setWordWrapping(true);
    // An empty one is filled in elsewhere.
    if (*row.text)
        texts.set(window, row.text);
    if (row.tooltip)
        texts.setTooltip(window, row.tooltip);
    if (row.font)
        window->setFont(row.font);
    if (row.fontResolution.d_width > 0)
        setFontNativeResolution(window, row.fontResolution);
    window->activate();
    if (lines)
        lines->setReadOnly(true);
    else
        static_cast<CEGUI::Editbox*>(window)->setReadOnly(true);
    window->hide();
    return window;
}

const int GUI_START_ERROR = 1337;

// The default font, scaled with the window; its base size, fixed, serves the settings.
const char* const GUI_FONT = "DejaVuSans-10";

CEGUI::GUIContext& guiContext()
{
    return CEGUI::System::getSingleton().getDefaultGUIContext();
}
}

void Game::init_GUI()
{
    // The library makes a logger of its own unless one exists; it lives as long as the GUI.
    if (!CEGUI::Logger::getSingletonPtr())
        new EngineLogger();
    // Its exceptions reach the player through the error report, not as an echo on standard error.
    CEGUI::Exception::setStdErrEnabled(false);

    try {
        CEGUI::OgreRenderer::bootstrapSystem(*mRenderWindow);
    } catch (const CEGUI::Exception& e) {
        // Any of the library's exceptions: it reports a failed start with several kinds. The engine's
        // exceptions keep no number, only a kind's name (by pointer): the number goes into a lasting
        // one, so that the full description has it beside the source, file and line.
        static const std::string kind = "GUI start-up error " + std::to_string(GUI_START_ERROR);
        throw Ogre::Exception(GUI_START_ERROR, e.getMessage().c_str(), "init_GUI()", kind.c_str(), __FILE__, __LINE__);
    }
    mRenderWindow->removeListener(&mScissorReset);
    mRenderWindow->addListener(&mScissorReset);

    mPaused = true;

    // The GUI media live in engine resource groups named after the library's own kinds.
    CEGUI::Scheme::setDefaultResourceGroup("schemes");
    CEGUI::ImageManager::setImagesetDefaultResourceGroup("imagesets");
    CEGUI::Font::setDefaultResourceGroup("fonts");
    CEGUI::WidgetLookManager::setDefaultResourceGroup("looknfeels");
    CEGUI::WindowManager::setDefaultResourceGroup("layouts");

    CEGUI::SchemeManager::getSingleton().createFromFile("TaharezLook.scheme");
    CEGUI::GUIContext& gui = guiContext();
    gui.setDefaultFont(GUI_FONT);
    gui.getMouseCursor().setDefaultImage("TaharezLook/MouseArrow");
    gui.setDefaultTooltipType("TaharezLook/Tooltip");
    // Nothing here wants double clicks, and with them on, the library takes a second press on a
    // widget within a third of a second as one: a quick second click on a button or a slider's
    // arrow did nothing.
    gui.setMouseClickEventGenerationEnabled(false);

    CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
    mGuiRoot = windows.createWindow("DefaultWindow", "_MasterRoot");
    mGuiRoot->setSize(CEGUI::USize(fraction(1), fraction(1)));
    gui.setRootWindow(mGuiRoot);

    CEGUI::Window* sheet = gui.getRootWindow();
    mMenuWindow = windows.createWindow("TaharezLook/StaticImage", "Background");
    sheet->addChild(mMenuWindow);
    place(mMenuWindow, MENU_BOX);
    // Over the heads-up boxes, which a game paused leaves in place: at a large text size they reach it.
    mMenuWindow->setAlwaysOnTop(true);

    CEGUI::Window* newGame = windows.createWindow("TaharezLook/Button", "NewGame");
    mMenuWindow->addChild(newGame);
    place(newGame, NEW_BUTTON_BOX);
    mGuiTexts.set(newGame, N_("New"));
    newGame->subscribeEvent(CEGUI::PushButton::EventClicked, CEGUI::Event::Subscriber(&Game::onNewGame, this));

    CEGUI::Window* quitGame = windows.createWindow("TaharezLook/Button", "QuitGame");
    mMenuWindow->addChild(quitGame);
    place(quitGame, QUIT_BUTTON_BOX);
    mGuiTexts.set(quitGame, N_("Quit"));
    quitGame->subscribeEvent(CEGUI::PushButton::EventClicked, CEGUI::Event::Subscriber(&Game::onQuit, this));

    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    fonts.createFromFile("DejaVuSans-10.font");
    fonts.createFromFile("fkp-16.font");

    mChargeBar = static_cast<CEGUI::ProgressBar*>(windows.createWindow("TaharezLook/ProgressBar", "shootstr"));
    mChargeBar->setSize(CEGUI::USize(fraction(0.75f), fraction(0.05f)));
    mChargeBar->setPosition(CEGUI::UVector2(fraction(0.15f), fraction(0.88f)));
    mChargeBar->setEnabled(true);
    mChargeBar->hide();
    gui.getRootWindow()->addChild(mChargeBar);

    // The heads-up windows, in the order they are made.
    // clang-format off
    static const HudWindow HUD[] = {
        {"infos window", "TaharezLook/Editbox", &Game::mInfoWindow, INFO_BOX,
         N_("Level:     Score:"), nullptr, HUD_FONT, HUD_FONT_RESOLUTION},
        {"help window", "TaharezLook/MultiLineEditbox", &Game::mHelpWindow, HELP_BOX,
         "", nullptr, HUD_FONT, HUD_FONT_RESOLUTION},
        {"f1", "TaharezLook/Editbox", &Game::mHelpHintWindow, HINT_BOX,
         "", nullptr, HUD_FONT, HUD_FONT_RESOLUTION},
        {"time_counter", "TaharezLook/Editbox", &Game::mTimeWindow, TIME_BOX,
         "", N_("Time Left"), nullptr, CEGUI::Sizef(150, 100)},
        {"high score", "TaharezLook/Editbox", &Game::mHighScoreWindow, HIGH_SCORE_BOX,
         N_("High Score: "), nullptr, HUD_FONT, KEEP_RESOLUTION},
        {"clock", "TaharezLook/Editbox", &Game::mClockWindow, CLOCK_BOX,
         "", nullptr, HUD_FONT, KEEP_RESOLUTION},
    };
    // clang-format on
    for (const HudWindow& row : HUD) {
        this->*row.member = makeHudWindow(row, mGuiRoot, mGuiTexts);
        watchHudText(this->*row.member);
    }
    // The time is a number from the start, not a text to translate.
    mTimeWindow->setText("0");
    // A new window size lays the boxes out again.
    mGuiRoot->subscribeEvent(CEGUI::Element::EventSized, CEGUI::Event::Subscriber(&Game::onHudChanged, this));

    // With its native resolution set (by the time counter), the default font is scaled from here on
    // in steps, each made when a window size first needs it. (Making them all at start stalls the
    // first frame for seconds in a sanitizer build.)
    mGuiFont = std::make_unique<SteppedFont>(gui.getDefaultFont()->getName());
    gui.setDefaultFont(&mGuiFont->fit(CEGUI::System::getSingleton().getRenderer()->getDisplaySize()));

    mSettingsButton = windows.createWindow("TaharezLook/Button", "Settings");
    mGuiRoot->addChild(mSettingsButton);
    place(mSettingsButton, SETTINGS_BUTTON_BOX);
    mSettingsButton->setFont(GUI_FONT);
    mGuiTexts.set(mSettingsButton, N_("Settings"));
    mSettingsButton->setAlwaysOnTop(true);
    mSettingsButton->subscribeEvent(CEGUI::PushButton::EventClicked, CEGUI::Event::Subscriber(&Game::onSettings, this));
    mSettingsPanel = std::make_unique<SettingsPanel>(
        mGuiRoot, GUI_FONT,
        [this](const Settings& before, const Settings& after) { changeSettings(mSettings.withChanges(before, after)); },
        [this](const DisplayChoice& choice) { changeDisplay(choice); }, [this] { closeSettings(); });
    mSettingsPanel->setKeyLabels([this](OIS::KeyCode key) { return keyLabel(key); }, keyWordShown);
    // The help and the hint name the keys bound.
    showControlNames();
    for (CEGUI::Window* button : {newGame, quitGame, mSettingsButton})
        mMenuFocus.add(button);
    // The menu too, and whenever its buttons' font takes another step.
    for (CEGUI::Window* button : {newGame, quitGame})
        button->subscribeEvent(CEGUI::Window::EventFontChanged, CEGUI::Event::Subscriber(&Game::onMenuChanged, this));
    mGuiRoot->subscribeEvent(CEGUI::Element::EventSized, CEGUI::Event::Subscriber(&Game::onMenuChanged, this));
    showPlainText(*mGuiRoot);
    layOutHud();
}

void Game::watchHudText(CEGUI::Window* window)
{
    window->subscribeEvent(CEGUI::Window::EventTextChanged, CEGUI::Event::Subscriber(&Game::onHudChanged, this));
    window->subscribeEvent(CEGUI::Window::EventFontChanged, CEGUI::Event::Subscriber(&Game::onHudChanged, this));
}

bool Game::onHudChanged(const CEGUI::EventArgs&)
{
    layOutHud();
    return true;
}

void Game::layOutHud()
{
    // Not while the windows are being made.
    if (!mClockWindow)
        return;
    using TextFit::Side;
    const CEGUI::Rectf hint = TextFit::fitLine(*mHelpHintWindow, HINT_BOX, Side::LEFT);
    const CEGUI::Rectf info = TextFit::fitLine(*mInfoWindow, INFO_BOX, Side::RIGHT);
    TextFit::fitLine(*mHighScoreWindow, HIGH_SCORE_BOX, Side::RIGHT, info.bottom());
    // The time goes below the hint or the level and score where they reach it.
    CEGUI::Rectf time = TextFit::fitLine(*mTimeWindow, TIME_BOX, Side::CENTRE);
    if (hint.right() + HUD_GAP > time.left() || info.left() - HUD_GAP < time.right())
        time = TextFit::fitLine(*mTimeWindow, TIME_BOX, Side::CENTRE, std::max(hint.bottom(), info.bottom()));
    const CEGUI::Rectf clock = TextFit::fitLine(*mClockWindow, CLOCK_BOX, Side::CENTRE, time.bottom());
    // The help's lines widen with their text as far as the boxes in the middle leave room.
    const float width = mGuiRoot->getPixelSize().d_width;
    const float room = std::min({time.left(), clock.left(), NOTICE_BOX.x * width}) - HUD_GAP;
    const float help = HELP_BOX.width * width * mTextScale;
    TextFit::fitLines(*static_cast<CEGUI::MultiLineEditbox*>(mHelpWindow), HELP_BOX, std::min(help, room),
                      hint.bottom());
    if (mSoundNotice)
        TextFit::fitLine(*mSoundNotice, NOTICE_BOX, Side::CENTRE, clock.bottom());
}

void Game::applyTextSize(int percent)
{
    mTextScale = static_cast<float>(percent) / 100;
    for (CEGUI::Window* line : {mInfoWindow, mHelpHintWindow, mHighScoreWindow, mClockWindow, mSoundNotice}) {
        if (line)
            line->setFont(&TextFit::fontAt(HUD_FONT, HUD_LINE_SCALE * mTextScale));
    }
    mHelpWindow->setFont(&TextFit::fontAt(HUD_FONT, mTextScale));
    mSettingsButton->setFont(&TextFit::fontAt(GUI_FONT, mTextScale));
    mSettingsPanel->setTextSize(percent);
    // The large texts, the time's and the menu's, in the default font's steps: the nearest step made
    // stands in while the one wanted is drawn, a piece a frame.
    mGuiFont->setTextScale(mTextScale);
    const CEGUI::Sizef display = CEGUI::System::getSingleton().getRenderer()->getDisplaySize();
    guiContext().setDefaultFont(&mGuiFont->fit(display));
    mFontsAhead = mFontsAhead || !mGuiFont->made(display);
    layOutMenu();
}

void Game::applyLanguage(const std::string& language)
{
    Translation::choose(language);
    const std::string& languages = Translation::languages();
    logEvent(GameEvents::line(GameEvents::LANGUAGE, languages.empty() ? "English" : languages.c_str()));
    // The large texts' font draws the language's letters: at once in the step in use.
    mGuiFont->drawAlso(Translation::letters());
    const CEGUI::Sizef display = CEGUI::System::getSingleton().getRenderer()->getDisplaySize();
    guiContext().setDefaultFont(&mGuiFont->fit(display));
    mFontsAhead = mFontsAhead || !mGuiFont->made(display);
    showTexts();
}

void Game::showTexts()
{
    mGuiTexts.translateAgain();
    mSettingsPanel->translateAgain();
    // Before the first game they show the design's captions.
    if (mGameStarted)
        showScores();
    showControlNames();
    mClockWindow->setText(guiString(_(mTimeLimits.label())));
    if (mSoundNotice)
        mSoundNotice->setText(guiString(mSound->enabled() ? _("Sound on") : _("Sound off")));
    layOutMenu();
}

void Game::layOutMenu()
{
    // The menu grows with the step its buttons' text is drawn at, taller where their glyphs would
    // cross a button's edge, and wider for longer words; the Settings button with its own text, below it.
    const float scale = mGuiFont->textScale();
    place(mMenuWindow, menuBox(scale, scale));
    float height = 1, width = 1;
    for (std::size_t button = 0; button < mMenuWindow->getChildCount(); ++button) {
        const CEGUI::Window& child = *mMenuWindow->getChildAtIdx(button);
        height = std::max(height, TextFit::heightGrowth(child));
        width = std::max(width, TextFit::widthGrowth(child));
    }
    const GuiBox menu = menuBox(scale * height, scale * std::max(height, width));
    place(mMenuWindow, menu);
    place(mSettingsButton, settingsButtonBox(menu, mTextScale));
}

bool Game::onMenuChanged(const CEGUI::EventArgs&)
{
    layOutMenu();
    return true;
}

CEGUI::Window* Game::makeNotice(const char* name)
{
    CEGUI::Window* notice = CEGUI::WindowManager::getSingleton().createWindow("TaharezLook/StaticText", name);
    notice->setProperty("HorzFormatting", "CentreAligned");
    // Over the pause menu too.
    notice->setAlwaysOnTop(true);
    notice->setFont(&TextFit::fontAt(HUD_FONT, HUD_LINE_SCALE * mTextScale));
    mGuiRoot->addChild(notice);
    showPlainText(*notice);
    watchHudText(notice);
    return notice;
}

bool Game::onNewGame(const CEGUI::EventArgs&)
{
    mSound->playHere(Sounds::BUTTON);
    mPaused = false;
    mMenuWindow->setVisible(false);
    mBarrelsPlaced = 0;
    mTimeWindow->show();
    mInfoWindow->show();
    mChargeBar->show();
    mHighScoreWindow->show();
    mHelpHintWindow->show();
    guiContext().getMouseCursor().hide();
    grabPointer(true);
    startGame();
    return true;
}

bool Game::onQuit(const CEGUI::EventArgs&)
{
    mSound->playHere(Sounds::BUTTON);
    saveHighScore();
    saveSettings();
    finishSettingsSaves();
    // A pulse under way stops; std::exit runs no destructor of ours.
    mGamepads->close();
    std::exit(0);
}

void Game::startGame()
{
    mGameStarted = true;
    clearLevel();
    clearRemovedObjects();
    mGameOver = false;
    mChargeStep = 1.0f;
    mCharge = 0.1f;
    mShotsFired = 0;
    mLevelElapsed = 0;
    mLandingMarkerOn = mSettings.landingMarker;
    resetKeyStates();

    logEvent(GameEvents::NEW_GAME);
    playWithClock(mSettings.timeLimits);
    mLevel = 1;
    mLevelTimeLimit = mTimeLimits.limit(mLevelBuilder->buildLevel(mLevel));
    mBarrelsPlaced += static_cast<int>(mBarrels.size());
    logLevelBuilt();
}
