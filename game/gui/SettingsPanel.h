// The settings panel: the GUI library's own widgets, a row for each setting, used with the mouse
// directly or with the keyboard and pads through its focus. Every change the player makes is
// passed on at once; the panel keeps no settings of its own beyond what its widgets show.
#pragma once

#include "ControlBindings.h"
#include "DisplaySettings.h"
#include "FocusList.h"
#include "GuiTexts.h"
#include "Settings.h"
#include "Translation.h"

#include <CEGUI/Event.h>
#include <CEGUI/String.h>

#include <functional>
#include <string>
#include <vector>

namespace CEGUI {
class EventArgs;
class Window;
}

// The display's section: the choices the render system offers, what is chosen, and whether some of
// it takes effect only at the next start.
struct DisplayView
{
    std::vector<std::string> videoModes;
    std::vector<std::string> antiAliasingLevels;
    DisplayChoice choice;
    bool waitsForRestart = false;
};

class SettingsPanel
{
public:
    // What the panel showed before the player's change, and after it.
    using Changed = std::function<void(const Settings& before, const Settings& after)>;
    // The display's choice after the player's change.
    using DisplayChanged = std::function<void(const DisplayChoice& choice)>;
    using Closing = std::function<void()>;
    // A key's name for the player, as the keyboard's layout gives it.
    using KeyLabel = std::function<std::string(OIS::KeyCode)>;

    // Built hidden in `parent`, its texts in `font`. `changed` and `displayChanged` hear every change,
    // `closing` the player asking to leave (Back); closing is the owner's to do, through close().
    SettingsPanel(CEGUI::Window* parent, const CEGUI::String& font, Changed changed, DisplayChanged displayChanged,
                  Closing closing);

    void open(const Settings& settings, const DisplayView& display);
    // While open, shows settings changed elsewhere (M, F11).
    void update(const Settings& settings);
    // Shows the display's section as it is now.
    void showDisplay(const DisplayView& display);
    void close();
    bool isOpen() const;

    // Texts at the player's size (a TEXT_SIZE_PERCENT), as large as the window leaves room for: the
    // panel widens with them, and fits itself to each new window size.
    void setTextSize(int percent);
    // Every text shown again in the language chosen now.
    void translateAgain();

    // A key's name as the player reads it, from its English one.
    using KeyWord = std::function<std::string(const std::string&)>;
    // The controls' page names keys so; without, by the names settings.cfg keeps them by.
    void setKeyLabels(KeyLabel label, KeyWord shown)
    {
        mKeyLabel = std::move(label);
        mKeyWord = std::move(shown);
    }
    // A control's row was chosen: the next key or pad button let go binds its action, unless
    // cancelled (ESC, which Pause may take, or B), refused (the title says why), or the page left.
    bool waitingForControl() const { return mWaiting >= 0; }
    // The ControlBindings::Action waited for, -1 when none is.
    int waitingFor() const { return mWaiting; }
    // Each gives the refusal's line for the log, or nothing when it bound or nothing waited.
    std::string controlKeyPressed(OIS::KeyCode key);
    std::string controlButtonPressed(int button);
    void stopWaiting();

    FocusList& focus() { return mFocus; }
    // The page shown (a SettingsPage), and the tab that shows a page, for tests.
    int page() const { return mPage; }
    CEGUI::Window* tab(int page) const { return mTabs.at(static_cast<std::size_t>(page)); }
    CEGUI::Window* window() const { return mPanel; }
    // The control of a row (MenuLayout's SettingsRow), for tests.
    CEGUI::Window* control(int row) const;

private:
    void fitText();
    // "Settings", in place of a refusal.
    void showTitle();
    bool onParentSized(const CEGUI::EventArgs& args);
    void show(const Settings& settings);
    // The page's rows and Back shown, and the focus over them and the tabs.
    void showPage(int page);
    bool onTab(const CEGUI::EventArgs& args);
    DisplayChoice displayShown() const;
    bool onChanged(const CEGUI::EventArgs& args);
    bool onBack(const CEGUI::EventArgs& args);
    bool onControl(const CEGUI::EventArgs& args);
    bool onResetControls(const CEGUI::EventArgs& args);
    // The controls' rows as `settings` binds them.
    void showControls(const Settings& settings);
    // The language row's place for a language's code: 0 for the system's, or one it has no catalogue for.
    int languagePlace(const std::string& code) const;
    void showLanguage(const std::string& code);
    std::string keyName(OIS::KeyCode key) const;
    std::string keyNameShown(OIS::KeyCode key) const;
    // Takes a binding's outcome: the settings changed, or the refusal in the title (naming
    // `shownWhat`); gives the refusal's line for the log (naming `what`).
    std::string bound(const ControlBindings& bindings, const ControlBindings::Result& result, const std::string& what,
                      const std::string& shownWhat);
    // The player's new bindings, passed on as a change of the settings.
    void take(const ControlBindings& bindings);

    CEGUI::Window* mPanel;
    // "Settings", or why the key or button pressed for a control was refused.
    CEGUI::Window* mTitle;
    std::vector<CEGUI::Window*> mCaptions;
    std::vector<CEGUI::Window*> mControls;
    std::vector<CEGUI::Window*> mTabs;
    int mPage = 0;
    FocusList mFocus;
    Changed mChanged;
    DisplayChanged mDisplayChanged;
    Closing mClosing;
    Settings mShown;
    DisplayView mDisplay;
    // Set while open() fills the widgets in, whose change events are then no player's.
    bool mFilling = false;
    // The ControlBindings::Action whose key or button is awaited; -1 when none is.
    int mWaiting = -1;
    KeyLabel mKeyLabel;
    KeyWord mKeyWord;
    CEGUI::String mFont;
    int mTextPercent = 100;
    GuiTexts mTexts;
    // The catalogues, after the system's language on the language row.
    std::vector<Translation::Language> mLanguages;
    CEGUI::Event::ScopedConnection mParentSized;
};
