#!/usr/bin/env bash
# Every language in po/LINGUAS on the real binary, asked for by the desktop (LANGUAGE, no
# settings.cfg): the menu, unlike the English one, a level in play, the help and each page of the
# settings panel pictured in the run folder (languages-<code>-<what>.png), and Ogre.log naming the
# language and no text its catalogue lacks. Then Russian chosen in settings.cfg under the C locale,
# across a restart: the menu reads as the desktop's Russian gives it, and the file the game saves
# keeps the choice.
# Usage: languages.sh BARRELS RUN_DIR CLOSE_WINDOW   (runs itself again under its own virtual display)
source "$(dirname "$0")/lib.sh"
e2e_begin "$0" "$@"
BARRELS=$(realpath "$1") RUN_DIR=$(realpath "$2") CLOSE_WINDOW=$(realpath "$3")
LINGUAS=$E2E_LIB_DIR/../../po/LINGUAS

# Only a row's own variables say which language the desktop asks for.
unset LANG LANGUAGE $(compgen -e | grep '^LC_')
# A language added to the list gets its row.
mapfile -t LANGUAGES < <(sed 's/#.*//' "$LINGUAS" | tr -s ' \t' '\n' | grep .)
[ "${#LANGUAGES[@]}" -gt 0 ] || { fail "no language in $LINGUAS"; exit 1; }
# Pictures from an earlier run would pass for this one's.
rm -f "$RUN_DIR"/languages-*.png

# keep NAME: the work folder's picture NAME kept in the run folder under the row's name (ROW).
keep() {
  local kept="$RUN_DIR/languages-$ROW-$1.png"
  cp "$WORKDIR/$1.png" "$kept" && echo "picture: $kept"
}

# The menu grows about the window's middle to fit its texts: New's above it, Quit's below (and above
# the statistics), however long they are in the language.
REGION_MENU_UPPER=540x250+130+50 REGION_MENU_LOWER=540x180+130+300
menu_texts_shown() {
  above "$(bright_fraction "$1" $REGION_MENU_UPPER 85)" 0.01 && above "$(bright_fraction "$1" $REGION_MENU_LOWER 85)" 0.01
}

# Between the tabs and Back: the rows, which are the page's own.
REGION_PAGE=$((SETTINGS_CONTROLS_TAB_X - SETTINGS_GAME_TAB_X + 140))x$((SETTINGS_BACK_Y - SETTINGS_GAME_TAB_Y - 50))
REGION_PAGE+=+$((SETTINGS_GAME_TAB_X - 70))+$((SETTINGS_GAME_TAB_Y + 25))
# page TAB NAME: the panel's tab (GAME, DISPLAY, ACCESS, CONTROLS) clicked until its rows are
# drawn in place of the page shown before, then kept as NAME.
page() {
  local x y before
  eval "x=\$SETTINGS_${1}_TAB_X y=\$SETTINGS_${1}_TAB_Y"
  hover "$x" "$y" || { fail "$ROW: the pointer did not get to the $2 tab"; return 1; }
  before=$(snap "$2-before")
  BEFORE=$before REGION=$REGION_PAGE MIN_CHANGE=1000 \
    click_until "$x" "$y" "$2" region_changed || { fail_shot "$ROW: no $2 page" "$before" "$WORKDIR/$2.png"; return 1; }
  wait_frames 3 && snap "$2" >/dev/null && keep "$2"
}

# start_row NAME=VALUE...: the game started in WORKDIR with those variables, the GUI arrow parked on
# empty sky (the same place in every run, and off the menu's texts); the menu kept.
start_row() {
  TRACE=$WORKDIR/frames.txt
  launch "$BARRELS" "$WORKDIR" BARRELS_FRAME_TRACE="$TRACE" "$@" || return 1
  gui_cursor_to "$WINDOW" $CURSOR_X $CURSOR_Y
  check "$ROW: the menu is shown" -s "$WORKDIR/menu.png" wait_picture 60 menu menu_texts_shown || return 1
  keep menu
  focus_game || { fail "$ROW: the game's window does not get the focus"; return 1; }
}

# A tap of F2, not tap_key: its frames are counted by the GUI arrow's spots on empty sky, which a
# menu grown for longer texts covers.
_settings_shown() { log_has "$WORKDIR" "$LOG_SETTINGS_SHOWN"; }
# open_settings: F2, and the panel opens on its first page.
open_settings() {
  xdotool key F2
  wait_until 30 _settings_shown || { fail "$ROW: F2 does not open the settings panel"; return 1; }
  wait_frames 3
}

close_game() {
  "$CLOSE_WINDOW" "$WINDOW"
  wait_exit 60
  check "$ROW: closing the window ends the game cleanly" -m "exit status $GAME_STATUS" [ "$GAME_STATUS" = 0 ]
}

# log_checks CODE: Ogre.log names CODE as the language applied at start, and no text shown that the
# catalogue lacks.
untranslated() { grep -E -- "$(log_pattern "$LOG_UNTRANSLATED")" "$WORKDIR/Ogre.log"; }
all_translated() { ! untranslated >/dev/null; }
log_checks() {
  local applied
  applied=$(printf "$LOG_LANGUAGE" "$1")
  check "$ROW: Ogre.log says \"$applied\"" -m "$(grep -E -- "$(log_pattern "$LOG_LANGUAGE")" "$WORKDIR/Ogre.log")" \
    grep -qE -- "$(log_pattern "$applied")" "$WORKDIR/Ogre.log"
  check "$ROW: every text shown is translated" -m "$(untranslated | wc -l) lines:
$(untranslated | head -40)" all_translated
}

# menu_difference A B: how many pixels of the menu's texts differ between two pictures of it.
menu_difference() {
  echo $(($(changed_pixels "$1" "$2" $REGION_MENU_UPPER) + $(changed_pixels "$1" "$2" $REGION_MENU_LOWER)))
}

# --- English, the desktop asking for no language -------------------------------------------------
# A language whose catalogue the game does not find shows the English and logs no text as missing:
# only its picture tells.
ROW=en
WORKDIR=$(make_workdir "$RUN_DIR")
start_row LANG=C || { wait_exit 1; e2e_end; }
ENGLISH=$WORKDIR/menu.png
close_game
log_checks English
not_english() { [ "$(menu_difference "$ENGLISH" "$1")" -gt 1000 ]; }

# --- Each language as the desktop asks for it ------------------------------------------------------
desktop_row() {
  ROW=$1
  WORKDIR=$(make_workdir "$RUN_DIR")
  start_row LANG=C.UTF-8 LANGUAGE="$1" || { wait_exit 1; return 1; }
  check "$ROW: the menu is not the English one" -m "$(menu_difference "$ENGLISH" "$WORKDIR/menu.png") pixels differ" -s "$ENGLISH $WORKDIR/menu.png" not_english "$WORKDIR/menu.png"
  press_gui_button $NEW_X $NEW_Y "$LOG_NEW_GAME" || { fail "$ROW: New starts no game"; close_game; return 1; }
  check "$ROW: New builds a level" wait_until 60 grep -qE -- "$(log_pattern "$LOG_LEVEL_BUILT")" "$WORKDIR/Ogre.log" \
    && check "$ROW: in play, the heads-up display" -s "$WORKDIR/play.png" wait_picture 60 play hud_shown && keep play
  check "$ROW: F1 shows the help" -s "$WORKDIR/help.png" tap_key F1 help_shown help && keep help
  if open_settings; then
    snap game >/dev/null && keep game
    page DISPLAY display && page ACCESS accessibility && page CONTROLS controls
  fi
  close_game
  log_checks "$1"
}
for code in "${LANGUAGES[@]}"; do
  desktop_row "$code"
done

# --- Russian chosen in settings.cfg, under the C locale, and again after a restart ----------------
# The menu's two texts as the desktop's Russian drew them (the arrow parked alike in both runs).
REFERENCE=$RUN_DIR/languages-ru-menu.png
menu_reads_as_reference() { [ "$(menu_difference "$REFERENCE" "$1")" = 0 ]; }
SAVED=$(printf "$LOG_SETTINGS_SAVED" settings.cfg)
_settings_saved() { log_has "$WORKDIR" "$SAVED"; }

# setting_run: the game in WORKDIR under the C locale, its settings.cfg choosing Russian; the
# Accessibility page kept, which shows the choice in the Language row.
setting_run() {
  # An earlier run's log is moved aside: this run's own must name the language.
  [ -f "$WORKDIR/Ogre.log" ] && mv "$WORKDIR/Ogre.log" "$WORKDIR/Ogre-before.log"
  # Without the first run there is nothing to restart.
  start_row LANG=C || { wait_exit 1; e2e_end; }
  check "$ROW: the menu reads as the desktop's Russian" -s "$REFERENCE $WORKDIR/menu.png" \
    menu_reads_as_reference "$WORKDIR/menu.png"
  open_settings && page ACCESS accessibility
}

WORKDIR=$(make_workdir "$RUN_DIR")
echo "language = ru" >"$WORKDIR/settings.cfg"
ROW=ru-setting
if setting_run; then
  # The panel left and the sound switched off with M, which the game saves at once: it writes
  # settings.cfg itself, which the restart reads. (Keys, not clicks: the panel widens for Russian.)
  xdotool key F2 && xdotool key m && wait_until 30 _settings_saved || fail "$ROW: no settings.cfg saved by the game"
  check "$ROW: the saved settings.cfg keeps language = ru" -m "$(grep language "$WORKDIR/settings.cfg")" \
    grep -qx "language = ru" "$WORKDIR/settings.cfg"
fi
close_game
log_checks ru

ROW=ru-setting-restarted
setting_run
close_game
log_checks ru

e2e_end
