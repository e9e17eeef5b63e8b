/*
 * Builds the settings panel's windows from a table of rows and keeps them in step with mShown, the
 * settings last shown or produced. show() and showDisplay() fill the widgets with mFilling set, so
 * the change events they fire are ignored; onChanged() then reads every widget back, applies only
 * what the player moved, and passes old and new settings to the Changed callback and a new display
 * choice to DisplayChanged. A control row waits for a key or button after a click and applies the
 * binding through take(). showPage() rebuilds the focus list for its page, and fitText() picks the
 * largest text size that fits the window.
 */
#include "SettingsPanel.h"

#include "MenuLayout.h"
#include "ControlTexts.h"
#include "TextFit.h"
#include "VideoMode.h"

#include <CEGUI/WindowManager.h>
#include <CEGUI/widgets/PushButton.h>
#include <CEGUI/widgets/Scrollbar.h>
#include <CEGUI/widgets/ToggleButton.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "Translation.h"

namespace {
// A setting's row: a slider over whole counts of a unit (value = count × numerator / denominator, so
// that 13 hundredths is exactly the 0.13 the file would hold) or over a few named choices, or a box
// to tick.
struct Row
{
    int row;
    const char* name;
    const char* caption;
    // Sliders: the values they cover, the value of a count, and how the value reads.
    const SettingRange* range;
    int numerator, denominator, decimals;
    const char* unit; // a printf format of the number, as text
    // Exactly one of number, whole and box is set in each row; a row with box is a tick box, any
    // other a slider.
    double Settings::*number;
    int Settings::*whole;
    bool Settings::*box;
    // A choice's name for each count.
    const char* const* choices = nullptr;
    // A unit that names a count of things: its form for a number, in place of `unit`.
    const char* (*countedUnit)(unsigned long count) = nullptr;

    bool slider() const { return !box; }
    double value(int count) const { return static_cast<double>(count) * numerator / denominator; }
    // Volume counts fives over 0 to 100, so fewest 0 and most 20; pad look speed counts tens over
    // 10 to 720, so 1 to 72; mouse sensitivity counts hundredths over 0.01 to 1, so 1 to 100.
    int fewest() const { return static_cast<int>(std::ceil(range->low * denominator / numerator)); }
    int most() const { return static_cast<int>(std::floor(range->high * denominator / numerator)); }
    int count(double value) const
    {
        // A value off the grid or out of range lands on the nearest count within it: volume 37
        // gives 7.4, so count 7; a pad speed of 900 gives 90, held at 72.
        const int nearest = static_cast<int>(std::lround(value * denominator / numerator));
        return nearest < fewest() ? fewest() : nearest > most() ? most() : nearest;
    }
    double get(const Settings& settings) const
    {
        // Whole settings pass through as doubles, so one slider path serves both kinds; set()
        // rounds back to the nearest int.
        return number ? settings.*number : static_cast<double>(settings.*whole);
    }
    void set(Settings& settings, double value) const
    {
        if (number)
            settings.*number = value;
        else
            settings.*whole = static_cast<int>(std::lround(value));
    }
};

// The pad look speed's unit, in the form for its number.
const char* degreesASecond(unsigned long count)
{
    // P_ picks the singular or plural form by count, which caption() passes rounded.
    return P_("%s degree a second", "%s degrees a second", count);
}

// In the order of Charging.
const SettingRange CHARGING_RANGE = {CHARGE_WHILE_HELD, CHARGE_BETWEEN_TAPS};
// N_ only marks these for translation; caption() translates them as it shows them.
const char* const CHARGING_CHOICES[] = {N_("hold"), N_("tap to start, tap to fire")};
// In the order of LevelClock.
const SettingRange CLOCK_RANGE = {CLOCK_AS_DESIGNED, CLOCK_NONE};
const char* const CLOCK_CHOICES[] = {N_("as designed"), N_("relaxed, 1.5 times"), N_("none")};
// In the order of TextSize.
const SettingRange TEXT_SIZE_RANGE = {TEXT_100, TEXT_200};
// TRANSLATORS: text sizes, as your language writes a percentage.
const char* const TEXT_SIZE_CHOICES[] = {N_("100 %"), N_("125 %"), N_("150 %"), N_("200 %")};

// clang-format off
const Row ROWS[] = {
    {MOUSE_SENSITIVITY_ROW, "MouseSensitivity", N_("Mouse sensitivity"), &MOUSE_SENSITIVITY_RANGE, 1, 100, 2, N_("%s degrees a count"),
     &Settings::mouseSensitivity, nullptr, nullptr},
    {PAD_LOOK_SPEED_ROW, "PadLookSpeed", N_("Pad look speed"), &PAD_LOOK_SPEED_RANGE, 10, 1, 0, "",
     &Settings::padLookSpeed, nullptr, nullptr, nullptr, degreesASecond},
    {INVERT_LOOK_ROW, "InvertLook", N_("Invert vertical look"), nullptr, 0, 0, 0, "", nullptr, nullptr, &Settings::invertLook},
    {VOLUME_ROW, "Volume", N_("Volume"), &VOLUME_RANGE, 5, 1, 0, N_("%s %%"), nullptr, &Settings::volume, nullptr},
    {RUMBLE_ROW, "Rumble", N_("Pad rumble"), nullptr, 0, 0, 0, "", nullptr, nullptr, &Settings::rumble},
    {LANDING_MARKER_ROW, "LandingMarker", N_("Landing marker at start"), nullptr, 0, 0, 0, "", nullptr, nullptr,
     &Settings::landingMarker},
    {STATISTICS_ROW, "Statistics", N_("Statistics overlay"), nullptr, 0, 0, 0, "", nullptr, nullptr, &Settings::statistics},
    {FULL_SCREEN_ROW, "FullScreen", N_("Full screen"), nullptr, 0, 0, 0, "", nullptr, nullptr, &Settings::fullScreen},
    {ASK_DISPLAY_ROW, "AskDisplay", N_("Ask for display settings at start"), nullptr, 0, 0, 0, "", nullptr, nullptr,
     &Settings::askDisplaySettings},
    {CHARGING_ROW, "Charging", N_("Charging"), &CHARGING_RANGE, 1, 1, 0, "", nullptr, &Settings::charging, nullptr,
     CHARGING_CHOICES},
    {TIME_LIMITS_ROW, "TimeLimits", N_("Time limits"), &CLOCK_RANGE, 1, 1, 0, "", nullptr, &Settings::timeLimits, nullptr,
     CLOCK_CHOICES},
    {BARREL_MARKINGS_ROW, "BarrelMarkings", N_("Barrel markings"), nullptr, 0, 0, 0, "", nullptr, nullptr,
     &Settings::barrelMarkings},
    {TEXT_SIZE_ROW, "TextSize", N_("Text size"), &TEXT_SIZE_RANGE, 1, 1, 0, "", nullptr, &Settings::textSize, nullptr,
     TEXT_SIZE_CHOICES},
};

// Indexed by page number, which each tab also carries as its window ID.
const char* const TAB_NAMES[SETTINGS_PAGES] = {N_("Game"), N_("Display"), N_("Accessibility"), N_("Controls")};
const char* const WAITING_TEXT = N_("Press a key or pad button");
const char* const TITLE = N_("Settings");
const char* const RESET_CONTROLS_TEXT = N_("Reset controls");
// The page shown: its tab's text in a colour of its own, apart from the focus mark's.
const char* const SHOWN_TAB_COLOUR = "FF70C8FF";

// The display's own rows: sliders over the render system's lists, and a box.
const char* const VIDEO_MODE_CAPTION = N_("Video mode");
const char* const VERTICAL_SYNC_CAPTION = N_("Vertical sync");
const char* const ANTI_ALIASING_CAPTION = N_("Anti-aliasing");
const char* const AT_NEXT_START = N_(" (from the next start)");
// The language's row, over the catalogues there are.
const char* const LANGUAGE_CAPTION = N_("Language");
const char* const SYSTEM_LANGUAGE = N_("System language");
// clang-format on

void place(CEGUI::Window* window, const GuiBox& box)
{
    window->setArea(CEGUI::UDim(box.x, 0), CEGUI::UDim(box.y, 0), CEGUI::UDim(box.width, 0),
                    CEGUI::UDim(box.height, 0));
}

// Numbers as the panel shows them, whatever the C library's locale says of decimal points.
std::string caption(const Row& row, double value)
{
    // count() clamps, so a stored choice out of its range still names one: a time limit of 7 shows
    // as none.
    if (row.choices)
        return Translation::formatted(_("%s: %s"), _(row.caption), _(row.choices[row.count(value)]));
    char digits[32];
    // to_chars writes a point as the decimal mark in every locale; one byte is kept back for the
    // NUL. Mouse sensitivity 0.13 at 2 decimals gives "0.13".
    const auto written = std::to_chars(digits, digits + sizeof digits - 1, value, std::chars_format::fixed, row.decimals);
    *written.ptr = '\0';
    // A counted unit gets the rounded value, so that its plural form fits the number shown;
    // otherwise the row's format is translated.
    const char* unit = row.countedUnit ? row.countedUnit(static_cast<unsigned long>(std::lround(value))) : _(row.unit);
    // TRANSLATORS: a setting's name and its value.
    return Translation::formatted(_("%s: %s"), _(row.caption), Translation::formatted(unit, digits).c_str());
}

// "1024 x 768", whatever else the render system writes after the size.
std::string modeCaption(const std::string& mode)
{
    unsigned int width = 0, height = 0;
    // A mode that does not parse is shown whole rather than left out.
    if (!videoModeSize(mode, width, height))
        return Translation::formatted(_("%s: %s"), _(VIDEO_MODE_CAPTION), mode.c_str());
    return Translation::formatted(_("%s: %s"), _(VIDEO_MODE_CAPTION),
                                  (std::to_string(width) + " x " + std::to_string(height)).c_str());
}

std::string antiAliasingCaption(const std::string& samples, bool waiting)
{
    // Sample count "0" reads as a translated "off", "4" as "4x"; the note is added when the choice
    // waits for a restart.
    return Translation::formatted(_("%s: %s"), _(ANTI_ALIASING_CAPTION),
                                  (samples == "0" ? std::string(_("off")) : samples + "x").c_str()) +
           (waiting ? _(AT_NEXT_START) : "");
}

// Where `value` stands in `list`, the first place when nowhere.
std::size_t indexOf(const std::vector<std::string>& list, const std::string& value)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == value)
            return i;
    }
    // Returning 0 for a missing value lets displayShown() tell an unlisted choice, sitting at 0,
    // from a player's move.
    return 0;
}

CEGUI::Window* create(const char* type, const CEGUI::String& name, CEGUI::Window* parent, const GuiBox& box,
                      const CEGUI::String& font)
{
    CEGUI::Window* window = CEGUI::WindowManager::getSingleton().createWindow(type, name);
    parent->addChild(window);
    place(window, box);
    window->setFont(font);
    return window;
}
}

SettingsPanel::SettingsPanel(CEGUI::Window* parent, const CEGUI::String& font, Changed changed,
                             DisplayChanged displayChanged, Closing closing)
    : mChanged(std::move(changed)), mDisplayChanged(std::move(displayChanged)), mClosing(std::move(closing)),
      mShown(Settings::defaults()), mFont(font)
{
    mPanel = create("TaharezLook/StaticImage", "SettingsPanel", parent, SETTINGS_PANEL_BOX, font);
    // Kept above the parent's other windows, so that nothing covers the panel while it is open.
    mPanel->setAlwaysOnTop(true);
    mPanel->hide();
    mTitle = create("TaharezLook/Label", "Title", mPanel, {0, settingsLineY(TITLE_LINE), 1, SETTINGS_LINE_HEIGHT}, font);
    showTitle();
    for (int page = 0; page < SETTINGS_PAGES; ++page) {
        CEGUI::Window* tab = create("TaharezLook/Button", CEGUI::String(TAB_NAMES[page]) + "Tab", mPanel,
                                    settingsTabBox(page), font);
        mTexts.set(tab, TAB_NAMES[page]);
        // The tab's page as its ID, which onTab() and showPage() read back.
        tab->setID(static_cast<CEGUI::uint>(page));
        tab->subscribeEvent(CEGUI::PushButton::EventClicked, CEGUI::Event::Subscriber(&SettingsPanel::onTab, this));
        mTabs.push_back(tab);
    }

    // One slot per row of every page; rows with no caption keep null, which showPage() checks.
    mCaptions.assign(SETTINGS_ROWS, nullptr);
    mControls.assign(SETTINGS_ROWS, nullptr);
    const auto caption = [&](int row, const char* name, const char* text) {
        CEGUI::Window* label =
            create("TaharezLook/Label", CEGUI::String(name) + "Caption", mPanel, settingsCaptionBox(row), font);
        label->setProperty("HorzFormatting", "LeftAligned");
        mTexts.set(label, text);
        mCaptions[row] = label;
    };
    // The look's slider is a vertical one only; its horizontal scroll bar serves: a position per
    // count, a page of one count, so that the thumb can reach every one.
    const auto slider = [&](int row, const char* name, int positions) {
        auto* bar = static_cast<CEGUI::Scrollbar*>(
            create("TaharezLook/HorizontalScrollbar", name, mPanel, settingsSliderBox(row), font));
        // With a page of 1 the positions run 0 to positions − 1: volume's 21 give 0 to 20, one per
        // count.
        bar->setDocumentSize(static_cast<float>(positions));
        bar->setPageSize(1);
        bar->setStepSize(1);
        // Sliders and boxes all report to onChanged(), which reads every row back rather than only
        // the one that fired.
        bar->subscribeEvent(CEGUI::Scrollbar::EventScrollPositionChanged,
                            CEGUI::Event::Subscriber(&SettingsPanel::onChanged, this));
        mControls[row] = bar;
    };
    const auto box = [&](int row, const char* name) {
        CEGUI::Window* tick = create("TaharezLook/Checkbox", name, mPanel, settingsTickBox(row), font);
        tick->subscribeEvent(CEGUI::ToggleButton::EventSelectStateChanged,
                             CEGUI::Event::Subscriber(&SettingsPanel::onChanged, this));
        mControls[row] = tick;
    };
    for (const Row& row : ROWS) {
        caption(row.row, row.name, row.caption);
        if (row.slider())
            slider(row.row, row.name, row.most() - row.fewest() + 1);
        else
            box(row.row, row.name);
    }
    // The lists' lengths come with the display's view.
    caption(VIDEO_MODE_ROW, "VideoMode", VIDEO_MODE_CAPTION);
    slider(VIDEO_MODE_ROW, "VideoMode", 1);
    caption(VERTICAL_SYNC_ROW, "VerticalSync", VERTICAL_SYNC_CAPTION);
    box(VERTICAL_SYNC_ROW, "VerticalSync");
    caption(ANTI_ALIASING_ROW, "AntiAliasing", ANTI_ALIASING_CAPTION);
    slider(ANTI_ALIASING_ROW, "AntiAliasing", 1);
    mLanguages = Translation::available();
    caption(LANGUAGE_ROW, "Language", LANGUAGE_CAPTION);
    // One more than the catalogues: position 0 is the system language, position i the catalogue i
    // − 1.
    slider(LANGUAGE_ROW, "Language", static_cast<int>(mLanguages.size()) + 1);

    for (int action = 0; action < ControlBindings::ACTIONS; ++action) {
        // Control rows follow CHARGE_CONTROL_ROW in the order of the actions, and each button's ID
        // is its action for onControl().
        const int row = CHARGE_CONTROL_ROW + action;
        const std::string name = "Control" + std::to_string(action);
        caption(row, name.c_str(), ControlBindings::actionName(static_cast<ControlBindings::Action>(action)));
        CEGUI::Window* button = create("TaharezLook/Button", name, mPanel, settingsControlBox(row), font);
        button->setID(static_cast<CEGUI::uint>(action));
        button->subscribeEvent(CEGUI::PushButton::EventClicked,
                               CEGUI::Event::Subscriber(&SettingsPanel::onControl, this));
        mControls[row] = button;
    }
    CEGUI::Window* reset = create("TaharezLook/Button", "ResetControls", mPanel, SETTINGS_RESET_BOX, font);
    mTexts.set(reset, RESET_CONTROLS_TEXT);
    reset->subscribeEvent(CEGUI::PushButton::EventClicked,
                          CEGUI::Event::Subscriber(&SettingsPanel::onResetControls, this));
    // Stored with the rows, so that showPage() shows and focuses it like any other.
    mControls[RESET_CONTROLS_ROW] = reset;

    CEGUI::Window* back = create("TaharezLook/Button", "Back", mPanel, SETTINGS_BACK_BOX, font);
    mTexts.set(back, N_("Back"));
    back->subscribeEvent(CEGUI::PushButton::EventClicked, CEGUI::Event::Subscriber(&SettingsPanel::onBack, this));
    mControls[BACK_ROW] = back;
    // Builds the first page's focus list; open() does so again each time.
    showPage(GAME_PAGE);
    // A resized window refits the text, whether or not the panel is open.
    mParentSized = parent->subscribeEvent(CEGUI::Element::EventSized,
                                          CEGUI::Event::Subscriber(&SettingsPanel::onParentSized, this));
}

void SettingsPanel::setTextSize(int percent)
{
    // The highest percent wanted; fitText() uses less when the window is too small for it.
    mTextPercent = percent;
    fitText();
}

void SettingsPanel::showTitle()
{
    mTitle->setText(guiString(_(TITLE)));
}

void SettingsPanel::translateAgain()
{
    mTexts.translateAgain();
    if (mWaiting < 0)
        showTitle();
    // Captions built from values or the language's name are not kept by mTexts, so they are
    // rebuilt here.
    show(mShown);
    showDisplay(mDisplay);
    // show() rewrites every control button from mShown, so the awaited one gets its waiting text
    // back afterwards.
    if (mWaiting >= 0)
        mControls[CHARGE_CONTROL_ROW + mWaiting]->setText(guiString(_(WAITING_TEXT)));
    fitText();
}

bool SettingsPanel::onParentSized(const CEGUI::EventArgs&)
{
    fitText();
    return true;
}

void SettingsPanel::fitText()
{
    const CEGUI::Sizef window = mPanel->getParentPixelSize();
    float scale = 1;
    // Keeps the largest size up to the chosen one that fits: at 150 % in a window where 125 % fits
    // and 150 % does not, scale ends at 1.25; if none fits, it stays 1.
    for (const int percent : TEXT_SIZE_PERCENT) {
        const float candidate = static_cast<float>(percent) / 100;
        if (percent <= mTextPercent && settingsTextFits(candidate, window.d_width, window.d_height))
            scale = candidate;
    }
    place(mPanel, settingsPanelBox(scale, window.d_width));
    CEGUI::Font& font = TextFit::fontAt(mFont, scale);
    // Every child, the hidden rows of other pages included, gets the font, so that the width
    // measured next covers all pages.
    for (std::size_t child = 0; child < mPanel->getChildCount(); ++child)
        mPanel->getChildAtIdx(child)->setFont(&font);
    // Wider for the longest text of any page, so that switching pages keeps the width.
    float growth = 1;
    for (std::size_t child = 0; child < mPanel->getChildCount(); ++child)
        growth = std::max(growth, TextFit::widthGrowth(*mPanel->getChildAtIdx(child)));
    // Placed a second time only when some text needs more width than the box at this scale gives.
    if (growth > 1)
        place(mPanel, settingsPanelBox(scale, window.d_width, growth));
}

void SettingsPanel::showPage(int page)
{
    // A binding still awaited is dropped on a page change, and the title loses any refusal shown
    // in it.
    stopWaiting();
    showTitle();
    mPage = page;
    // Takes off the old page's mark and entries, so that the list holds only this page's controls.
    mFocus.reset();
    mFocus.clear();
    // Top to bottom, as the rows stand, then the tabs: a step up from the first row reaches them.
    for (int row = 0; row < SETTINGS_ROWS; ++row) {
        // The back row shows on every page.
        const bool shown = row == BACK_ROW || settingsPage(row) == page;
        mControls[row]->setVisible(shown);
        if (mCaptions[row])
            mCaptions[row]->setVisible(shown);
        // A row's caption carries the focus mark where it has one, the control itself otherwise.
        if (shown)
            mFocus.add(mControls[row], mCaptions[row]);
    }
    for (CEGUI::Window* tab : mTabs) {
        const bool current = static_cast<int>(tab->getID()) == page;
        // A tab saves its look's colour the first time it is current; a tab never current has
        // nothing saved and keeps that colour untouched.
        if (current && !tab->isUserStringDefined("unshown colour"))
            tab->setUserString("unshown colour", tab->getProperty(FocusList::TEXT_COLOUR));
        if (tab->isUserStringDefined("unshown colour"))
            tab->setProperty(FocusList::TEXT_COLOUR, current ? SHOWN_TAB_COLOUR : tab->getUserString("unshown colour"));
        mFocus.add(tab);
    }
}

bool SettingsPanel::onTab(const CEGUI::EventArgs& args)
{
    // The page is the clicked tab's ID, set in the constructor.
    const int page = static_cast<int>(static_cast<const CEGUI::WindowEventArgs&>(args).window->getID());
    // Read before showPage(), which takes the mark off.
    const bool marked = mFocus.shown();
    showPage(page);
    // A player stepping with keys or a pad goes on from the page's first row.
    if (marked)
        mFocus.step(0);
    return true;
}

CEGUI::Window* SettingsPanel::control(int row) const
{
    // Null for any row outside the table.
    return row >= 0 && row < SETTINGS_ROWS ? mControls[static_cast<std::size_t>(row)] : nullptr;
}

void SettingsPanel::open(const Settings& settings, const DisplayView& display)
{
    // Filled before the page is built and the text fitted here, since showDisplay() refits only an
    // open panel.
    show(settings);
    showDisplay(display);
    showPage(GAME_PAGE);
    fitText();
    mPanel->show();
    mPanel->activate();
}

void SettingsPanel::update(const Settings& settings)
{
    // Takes settings changed outside the panel while it is open; an equal value skips the refill.
    if (isOpen() && settings != mShown)
        show(settings);
}

void SettingsPanel::showDisplay(const DisplayView& display)
{
    // mFilling keeps the scroll events these setters fire out of onChanged(); its old value is put
    // back, so a caller already filling stays so.
    const bool filling = std::exchange(mFilling, true);
    mDisplay = display;
    const auto list = [this](int row, const std::vector<std::string>& values, const std::string& value) {
        auto* bar = static_cast<CEGUI::Scrollbar*>(mControls[row]);
        // An empty list still gets one position, at 0.
        bar->setDocumentSize(static_cast<float>(values.empty() ? 1 : values.size()));
        bar->setScrollPosition(static_cast<float>(indexOf(values, value)));
    };
    list(VIDEO_MODE_ROW, display.videoModes, display.choice.videoMode);
    list(ANTI_ALIASING_ROW, display.antiAliasingLevels, display.choice.antiAliasing);
    mCaptions[VIDEO_MODE_ROW]->setText(guiString(modeCaption(display.choice.videoMode)));
    mCaptions[ANTI_ALIASING_ROW]->setText(guiString(antiAliasingCaption(display.choice.antiAliasing, display.waitsForRestart)));
    // Its captions' lengths come with it; the panel fits them as it opens.
    if (isOpen())
        fitText();
    static_cast<CEGUI::ToggleButton*>(mControls[VERTICAL_SYNC_ROW])->setSelected(display.choice.verticalSync);
    mFilling = filling;
}

DisplayChoice SettingsPanel::displayShown() const
{
    DisplayChoice choice = mDisplay.choice;
    const auto picked = [this](int row, const std::vector<std::string>& values, std::string& value) {
        const long at = std::lround(static_cast<CEGUI::Scrollbar*>(mControls[row])->getScrollPosition());
        // A position counts only when it lies in the list and differs from where the current value
        // stands: an unlisted mode sits at 0 and stays as it is until the slider leaves 0.
        if (at >= 0 && static_cast<std::size_t>(at) < values.size() && at != static_cast<long>(indexOf(values, value)))
            value = values[static_cast<std::size_t>(at)];
    };
    picked(VIDEO_MODE_ROW, mDisplay.videoModes, choice.videoMode);
    picked(ANTI_ALIASING_ROW, mDisplay.antiAliasingLevels, choice.antiAliasing);
    choice.verticalSync = static_cast<CEGUI::ToggleButton*>(mControls[VERTICAL_SYNC_ROW])->isSelected();
    return choice;
}

void SettingsPanel::close()
{
    // Any binding awaited is dropped and the mark hidden, so that a reopened panel shows no mark.
    stopWaiting();
    mFocus.reset();
    mPanel->hide();
}

bool SettingsPanel::isOpen() const
{
    return mPanel->isVisible();
}

void SettingsPanel::show(const Settings& settings)
{
    // Scroll and select events from the setters below reach onChanged() and are ignored there.
    mFilling = true;
    for (const Row& row : ROWS) {
        CEGUI::Window* control = mControls[row.row];
        if (row.slider()) {
            const int count = row.count(row.get(settings));
            // Positions start at 0 for the fewest count: volume 40 is count 8, position 8; pad
            // speed 300 is count 30, position 29.
            static_cast<CEGUI::Scrollbar*>(control)->setScrollPosition(static_cast<float>(count - row.fewest()));
            // The value as it is, which a slider's count may only approximate (a hand-edited file).
            mCaptions[row.row]->setText(guiString(caption(row, row.get(settings))));
        } else {
            static_cast<CEGUI::ToggleButton*>(control)->setSelected(settings.*row.box);
        }
    }
    showControls(settings);
    showLanguage(settings.language);
    // Set last, so that onChanged() compares the widgets with exactly what they show.
    mShown = settings;
    mFilling = false;
}

int SettingsPanel::languagePlace(const std::string& code) const
{
    for (std::size_t i = 0; i < mLanguages.size(); ++i) {
        // An empty code never matches, so the system language keeps place 0; with catalogues de
        // and fr, "fr" is at 2 and an unknown code at 0.
        if (!code.empty() && mLanguages[i].code == code)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

void SettingsPanel::showLanguage(const std::string& code)
{
    const int place = languagePlace(code);
    static_cast<CEGUI::Scrollbar*>(mControls[LANGUAGE_ROW])->setScrollPosition(static_cast<float>(place));
    const std::string name = place == 0 ? _(SYSTEM_LANGUAGE) : mLanguages[static_cast<std::size_t>(place - 1)].name;
    mCaptions[LANGUAGE_ROW]->setText(guiString(Translation::formatted(_("%s: %s"), _(LANGUAGE_CAPTION), name.c_str())));
}

std::string SettingsPanel::keyName(OIS::KeyCode key) const
{
    // mKeyLabel is optional; without it an empty label is passed.
    return ControlBindings::keyName(key, mKeyLabel ? mKeyLabel(key) : std::string());
}

std::string SettingsPanel::keyNameShown(OIS::KeyCode key) const
{
    // The shown form passes the name through mKeyWord when one is set.
    return mKeyWord ? mKeyWord(keyName(key)) : keyName(key);
}

void SettingsPanel::showControls(const Settings& settings)
{
    const ControlBindings bindings(settings);
    for (int action = 0; action < ControlBindings::ACTIONS; ++action) {
        const auto which = static_cast<ControlBindings::Action>(action);
        mControls[CHARGE_CONTROL_ROW + action]->setText(
            guiString(ControlTexts::shown(bindings, which, keyNameShown(bindings.key(which)))));
        mCaptions[CHARGE_CONTROL_ROW + action]->setText(guiString(ControlTexts::action(which)));
    }
}

bool SettingsPanel::onControl(const CEGUI::EventArgs& args)
{
    // A click on another control button first restores the one still waiting.
    stopWaiting();
    showTitle();
    // The button's ID is its action, set in the constructor.
    mWaiting = static_cast<int>(static_cast<const CEGUI::WindowEventArgs&>(args).window->getID());
    mControls[CHARGE_CONTROL_ROW + mWaiting]->setText(guiString(_(WAITING_TEXT)));
    return true;
}

void SettingsPanel::stopWaiting()
{
    if (mWaiting < 0)
        return;
    mWaiting = -1;
    // Restores the waiting button's text from the current settings.
    showControls(mShown);
}

std::string SettingsPanel::controlKeyPressed(OIS::KeyCode key)
{
    // Empty both when nothing is awaited and when the key was bound.
    if (mWaiting < 0)
        return {};
    // Works on a copy of the shown bindings; mShown changes only through take().
    ControlBindings bindings(mShown);
    const ControlBindings::Result result = bindings.bindKey(static_cast<ControlBindings::Action>(mWaiting), key);
    return bound(bindings, result, keyName(key), keyNameShown(key));
}

std::string SettingsPanel::controlButtonPressed(int button)
{
    if (mWaiting < 0)
        return {};
    ControlBindings bindings(mShown);
    const ControlBindings::Result result =
        bindings.bindButton(static_cast<ControlBindings::Action>(mWaiting), button);
    return bound(bindings, result, ControlBindings::buttonName(button), ControlTexts::button(button));
}

std::string SettingsPanel::bound(const ControlBindings& bindings, const ControlBindings::Result& result,
                                 const std::string& what, const std::string& shownWhat)
{
    // The wait ends whatever the outcome, so the button shows its binding again.
    stopWaiting();
    if (result.outcome == ControlBindings::BOUND) {
        take(bindings);
        return {};
    }
    // In the title, which has the panel's whole width: a row's caption is too narrow for some.
    mTitle->setText(guiString(ControlTexts::refusal(result, shownWhat)));
    // The returned refusal names the key plainly, the title in the form shown to the player.
    return ControlBindings::refusal(result, what);
}

void SettingsPanel::take(const ControlBindings& bindings)
{
    Settings settings = mShown;
    bindings.store(settings);
    // Binding an action to what it already has changes nothing, and nothing is reported.
    if (settings == mShown)
        return;
    // mShown is set before the callback, so a callback that reaches back into the panel sees the
    // new settings.
    const Settings before = std::exchange(mShown, settings);
    showControls(settings);
    mChanged(before, settings);
}

bool SettingsPanel::onResetControls(const CEGUI::EventArgs&)
{
    stopWaiting();
    ControlBindings bindings(mShown);
    // Resetting while the defaults are already in place reports nothing, through take().
    bindings.reset();
    take(bindings);
    return true;
}

bool SettingsPanel::onChanged(const CEGUI::EventArgs&)
{
    // Events fired while show() or showDisplay() fill the widgets are not the player's.
    if (mFilling)
        return true;
    Settings settings = mShown;
    for (const Row& row : ROWS) {
        CEGUI::Window* control = mControls[row.row];
        if (!row.slider()) {
            // Boxes are copied as they stand, since an untouched box gives the same value.
            settings.*row.box = static_cast<CEGUI::ToggleButton*>(control)->isSelected();
            continue;
        }
        const int count =
            row.fewest() + static_cast<int>(std::lround(static_cast<CEGUI::Scrollbar*>(control)->getScrollPosition()));
        // Only a slider the player moved takes its count's value.
        if (count != row.count(row.get(mShown))) {
            // So a hand-edited volume of 37, shown at count 7, survives a box being ticked; moving
            // the slider to count 8 gives 40.
            row.set(settings, row.value(count));
            mCaptions[row.row]->setText(guiString(caption(row, row.get(settings))));
        }
    }
    const long language = std::lround(static_cast<CEGUI::Scrollbar*>(mControls[LANGUAGE_ROW])->getScrollPosition());
    // Position 0 gives the empty code, the system language; a position past the catalogues is
    // ignored.
    if (language != languagePlace(mShown.language) && language >= 0 &&
        static_cast<std::size_t>(language) <= mLanguages.size()) {
        settings.language = language == 0 ? std::string() : mLanguages[static_cast<std::size_t>(language - 1)].code;
        showLanguage(settings.language);
    }
    const DisplayChoice display = displayShown();
    // The display choice is not part of Settings and goes out through its own callback.
    if (display != mDisplay.choice) {
        mDisplay.choice = display;
        mDisplayChanged(display);
    }
    // Nothing reaches Changed when only the display changed or nothing did.
    if (settings == mShown)
        return true;
    const Settings before = std::exchange(mShown, settings);
    mChanged(before, settings);
    // Captions and the language may have changed length, so the panel is refitted.
    fitText();
    return true;
}

bool SettingsPanel::onBack(const CEGUI::EventArgs&)
{
    // Closing is left to the callback; the panel does not hide itself here.
    mClosing();
    return true;
}
