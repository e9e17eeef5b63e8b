// Where the menu and its buttons sit: fractions of the window for the menu, of the menu for its
// buttons. The game lays its GUI out with them; whoever clicks the buttons finds them with them.
#pragma once

#include <algorithm>

struct GuiBox
{
    float x, y, width, height;
};

const GuiBox MENU_BOX = {0.35f, 0.35f, 0.3f, 0.3f};
const GuiBox NEW_BUTTON_BOX = {0.1f, 0.1f, 0.8f, 0.4f};
const GuiBox QUIT_BUTTON_BOX = {0.1f, 0.55f, 0.8f, 0.4f};

// Below the menu, outside it: opens the settings panel.
const GuiBox SETTINGS_BUTTON_BOX = {0.425f, 0.67f, 0.15f, 0.06f};

// For texts `scale` times the design's size: the menu grown as much about the window's middle, and
// `widthScale` times as wide for longer words (another language's), as far as the window has room;
// the Settings button for its own text's `buttonScale`, as far below the menu as designed.
const float MENU_WIDEST = 0.96f;
inline GuiBox menuBox(float scale, float widthScale)
{
    const float width = std::min(MENU_BOX.width * widthScale, MENU_WIDEST), height = MENU_BOX.height * scale;
    return {0.5f - width / 2, 0.5f - height / 2, width, height};
}
inline GuiBox settingsButtonBox(const GuiBox& menu, float buttonScale)
{
    const float below = SETTINGS_BUTTON_BOX.y - (MENU_BOX.y + MENU_BOX.height);
    const float width = SETTINGS_BUTTON_BOX.width * buttonScale;
    return {0.5f - width / 2, menu.y + menu.height + below, width, SETTINGS_BUTTON_BOX.height * buttonScale};
}

// The settings panel, over the menu (which hides while it is open), in lines: fractions of the
// panel. The title is line 0, the page tabs line 1, a page's settings one a line after them, a
// caption on the left and its control on the right, and "Back" in the last line.
const GuiBox SETTINGS_PANEL_BOX = {0.2f, 0.08f, 0.6f, 0.84f};
// The design's texts fill the panel as wide as it is in the smallest window laid out for (800 x 600:
// 480 pixels); texts `scale` times as large widen it as much, up to nearly the whole window. Its
// lines hold texts up to twice the design's size in a window 600 pixels high.
const float SETTINGS_TEXT_WIDTH = 480;
const float SETTINGS_WIDEST = 0.96f;
const float SETTINGS_TEXT_HEIGHT = 300;
// Whether the window leaves the panel room for texts `scale` times the design's size.
inline bool settingsTextFits(float scale, float windowWidth, float windowHeight)
{
    return SETTINGS_TEXT_WIDTH * scale <= SETTINGS_WIDEST * windowWidth && SETTINGS_TEXT_HEIGHT * scale <= windowHeight;
}
// The panel for texts `scale` times the design's size, in a window so wide, and `growth` times wider
// for texts longer than the design's (another language's), as far as the window has room.
inline GuiBox settingsPanelBox(float scale, float windowWidth, float growth = 1)
{
    const float width =
        std::clamp(std::max(SETTINGS_TEXT_WIDTH * scale / windowWidth, SETTINGS_PANEL_BOX.width) * growth,
                   SETTINGS_PANEL_BOX.width, SETTINGS_WIDEST);
    return {0.5f - width / 2, SETTINGS_PANEL_BOX.y, width, SETTINGS_PANEL_BOX.height};
}
enum SettingsPage
{
    GAME_PAGE,
    DISPLAY_PAGE,
    ACCESS_PAGE,
    CONTROLS_PAGE,
    SETTINGS_PAGES
};
// Every control of the panel, page by page.
enum SettingsRow
{
    MOUSE_SENSITIVITY_ROW,
    PAD_LOOK_SPEED_ROW,
    INVERT_LOOK_ROW,
    VOLUME_ROW,
    RUMBLE_ROW,
    LANDING_MARKER_ROW,
    STATISTICS_ROW,
    VIDEO_MODE_ROW,
    FULL_SCREEN_ROW,
    VERTICAL_SYNC_ROW,
    ANTI_ALIASING_ROW,
    ASK_DISPLAY_ROW,
    CHARGING_ROW,
    TIME_LIMITS_ROW,
    BARREL_MARKINGS_ROW,
    TEXT_SIZE_ROW,
    LANGUAGE_ROW,
    // One a ControlBindings::Action, in its order; then the button that gives the design's back.
    CHARGE_CONTROL_ROW,
    PAUSE_CONTROL_ROW,
    HELP_CONTROL_ROW,
    MARKER_CONTROL_ROW,
    SOUND_CONTROL_ROW,
    SETTINGS_CONTROL_ROW,
    FULL_SCREEN_CONTROL_ROW,
    RESET_CONTROLS_ROW,
    BACK_ROW,
    SETTINGS_ROWS
};
const int TITLE_LINE = 0;
const int TABS_LINE = 1;
const int BACK_LINE = 9;
// The page a row is on, and its line there (Back is on every page).
inline SettingsPage settingsPage(int row)
{
    return row <= STATISTICS_ROW    ? GAME_PAGE
           : row <= ASK_DISPLAY_ROW ? DISPLAY_PAGE
           : row <= LANGUAGE_ROW    ? ACCESS_PAGE
                                    : CONTROLS_PAGE;
}
inline int settingsLine(int row)
{
    const int first[SETTINGS_PAGES] = {MOUSE_SENSITIVITY_ROW, VIDEO_MODE_ROW, CHARGING_ROW, CHARGE_CONTROL_ROW};
    return row == BACK_ROW || row == RESET_CONTROLS_ROW ? BACK_LINE : TABS_LINE + 1 + row - first[settingsPage(row)];
}
const float SETTINGS_LINE_HEIGHT = 0.08f;
inline float settingsLineY(int line)
{
    return 0.03f + 0.095f * static_cast<float>(line);
}
// The controls' page gives the keys' and buttons' names the wider part of the line.
inline GuiBox settingsCaptionBox(int row)
{
    const float width = settingsPage(row) == CONTROLS_PAGE ? 0.36f : 0.62f;
    return {0.04f, settingsLineY(settingsLine(row)), width, SETTINGS_LINE_HEIGHT};
}
inline GuiBox settingsControlBox(int row)
{
    if (settingsPage(row) == CONTROLS_PAGE)
        return {0.42f, settingsLineY(settingsLine(row)), 0.54f, SETTINGS_LINE_HEIGHT};
    return {0.68f, settingsLineY(settingsLine(row)), 0.28f, SETTINGS_LINE_HEIGHT};
}
// A slider: a bar as thin as the look draws it, across the middle of its line.
inline GuiBox settingsSliderBox(int row)
{
    GuiBox box = settingsControlBox(row);
    box.y += 0.02f;
    box.height = 0.04f;
    return box;
}
// A box to tick: its square, at the start of the control's place.
inline GuiBox settingsTickBox(int row)
{
    GuiBox box = settingsControlBox(row);
    box.width = 0.06f;
    return box;
}
// The tab of a page, side by side on their line.
inline GuiBox settingsTabBox(int page)
{
    const float step = 0.92f / SETTINGS_PAGES;
    return {0.04f + step * static_cast<float>(page), settingsLineY(TABS_LINE), step - 0.01f, SETTINGS_LINE_HEIGHT};
}
const GuiBox SETTINGS_BACK_BOX = {0.35f, settingsLineY(BACK_LINE), 0.3f, SETTINGS_LINE_HEIGHT};
// "Reset controls", on the controls' page: left of Back.
const GuiBox SETTINGS_RESET_BOX = {0.04f, settingsLineY(BACK_LINE), 0.29f, SETTINGS_LINE_HEIGHT};
