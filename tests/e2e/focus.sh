#!/usr/bin/env bash
# What other programs do to the game's window without taking its focus costs the player nothing:
# SPACE held while a popup shows over the window, or while another program holds the keyboard for a
# moment (a global shortcut) and gets SPACE's release, fires its shot with its charge, 10 of 10 each.
# And full screen at start: chosen in the engine's dialog (no settings.cfg) or by settings.cfg, the
# window covers the screen, and F11 leaves it for the dialog's video mode.
# Usage: focus.sh BARRELS RUN_DIR [CLOSE_WINDOW]   (runs itself again under its own virtual display)
source "$(dirname "$0")/lib.sh"
e2e_begin "$0" "$@"
BARRELS=$(realpath "$1") RUN_DIR=$(realpath "$2")
THIEF=${E2E_FOCUS_THIEF:?set to the focus thief binary}
ROUNDS=10

start_openbox

SHOT=$(log_pattern "$LOG_SHOT_FIRED") PAUSED=$(log_pattern "$LOG_PAUSED") NEW=$(log_pattern "$LOG_NEW_GAME")
shots() { grep -cE -- "$SHOT" "$WORKDIR/Ogre.log" 2>/dev/null || true; }
pauses() { grep -cE -- "$PAUSED" "$WORKDIR/Ogre.log" 2>/dev/null || true; }
# The speed of the last shot, from "Shot N fired at S units a second".
last_speed() { grep -E -- "$SHOT" "$WORKDIR/Ogre.log" | tail -1 | sed -E 's/.* fired at ([0-9.]+) .*/\1/'; }
_shots_past() { [ "$(shots)" -gt "$1" ]; }
games() { grep -cE -- "$NEW" "$WORKDIR/Ogre.log" 2>/dev/null || true; }
_games_past() { [ "$(games)" -gt "$1" ]; }
_pauses_past() { [ "$(pauses)" -gt "$1" ]; }
# A new game through the menu, so that a case has a level's whole time: ESC, then New until it starts.
fresh_game() {
  local before paused try
  before=$(games) paused=$(pauses)
  xdotool key Escape
  wait_until 30 _pauses_past "$paused" || { fail "ESC: no pause"; return 1; }
  for try in 1 2 3; do
    gui_cursor_to "$WINDOW" $NEW_X $NEW_Y || return 1
    xdotool mousedown 1; sleep 0.5; xdotool mouseup 1
    wait_until 30 _games_past "$before" && break
  done
  _games_past "$before" || { fail "New: no new game"; return 1; }
  xdotool mousemove_relative -- 0 -300
  wait_frames 3
}

WORKDIR=$(make_workdir "$RUN_DIR")
TRACE=$WORKDIR/frames.txt
if ! launch "$BARRELS" "$WORKDIR" BARRELS_FRAME_TRACE="$TRACE" || ! wait_picture 60 menu menu_shown; then
  fail "no menu"
  exit 1
fi
press_gui_button $NEW_X $NEW_Y "$LOG_NEW_GAME" || { fail "New did not start a game"; exit 1; }
# Aimed high, so that the balls fly over the barrels and the level stays as it is.
xdotool mousemove_relative -- 0 -300
wait_frames 3

# charged_shot FRAMES WHAT...: SPACE held for FRAMES frames, WHAT run, FRAMES frames more, then let
# go (unless WHAT did); prints the shot's speed, or "none" when no shot came within 10 s.
charged_shot() {
  local frames=$1 before
  shift
  before=$(shots)
  xdotool keydown space
  wait_frames "$frames"
  "$@"
  wait_frames "$frames"
  xdotool keyup space
  if wait_until 10 _shots_past "$before"; then last_speed; else echo none; fi
}
# The least speed each case must reach: a popup's shot is held through 8 frames and more; in a grab
# SPACE goes up during the grab, after 4 frames and more: a charge of 2 frames is well below its
# own, and far above the nothing of a charge dropped. Every hold stays shorter than the keyboard's
# auto-repeat delay (660 ms here), which the cases are not about.
declare -A REFERENCE=([popup]=$(charged_shot 4 true) [grab]=$(charged_shot 1 true))
check "plain charges of 8 and 2 frames fire (at ${REFERENCE[popup]} and ${REFERENCE[grab]} units a second)" \
  [ "${REFERENCE[popup]}" != none ] && [ "${REFERENCE[grab]}" != none ]

for case in "popup 200" "grab 150 release space"; do
  fresh_game || break
  kept=0 speeds="" pauses_before=$(pauses) reference=${REFERENCE[${case%% *}]}
  for _ in $(seq $ROUNDS); do
    speed=$(charged_shot 4 "$THIEF" $case)
    speeds+="$speed "
    [ "$speed" != none ] && [ "$reference" != none ] && ! below "$speed" "$reference" && kept=$((kept + 1))
  done
  check "$case: $kept of $ROUNDS shots fired with their charge" -m "speeds $speeds against $reference" \
    [ "$kept" = "$ROUNDS" ]
  check "$case: the game never paused" [ "$(pauses)" = "$pauses_before" ]
done
quit_game() {
  kill "$GAME_PID"
  wait_exit 30
  check "the game ends with status 0 on SIGTERM" [ "$GAME_STATUS" = 0 ]
}
quit_game

# --- Full screen at start ------------------------------------------------------------------------
read -r SCREEN_W SCREEN_H < <(xdpyinfo | awk '/dimensions:/{split($2, d, "x"); print d[1], d[2]}')
covers_screen() { [ "$(window_size "$WINDOW")" = "$SCREEN_W $SCREEN_H" ]; }
sized() { [ "$(window_size "$WINDOW")" = "$1 $2" ]; }

WORKDIR=$(make_workdir "$RUN_DIR")
TRACE=$WORKDIR/frames.txt
sed -i 's/^Full Screen=.*/Full Screen=Yes/' "$WORKDIR/ogre.cfg"
# The menu's places in the pictures are the 800x600 window's: the frame trace says when the game is
# up, reading its keys.
if launch "$BARRELS" "$WORKDIR" BARRELS_FRAME_TRACE="$TRACE" && wait_frames 2; then
  check "full screen chosen in the dialog covers the screen (no settings.cfg)" -m "$(window_size "$WINDOW")" \
    wait_until 10 covers_screen
  read -r mode_w mode_h < <(sed -nE 's/^Video Mode=([0-9]+) *x *([0-9]+).*/\1 \2/p' "$WORKDIR/ogre.cfg")
  # Framed again by the window manager: below its title bar.
  _windowed() {
    sized "$mode_w" "$mode_h" && [ "$(xwininfo -id "$WINDOW" | awk '/Absolute upper-left Y/{print $4}')" -gt 0 ]
  }
  # Made full screen once shown, the window takes the focus anew.
  xdotool windowfocus --sync "$WINDOW"
  xdotool key F11
  check "F11 leaves it for the dialog's video mode, ${mode_w}x$mode_h" -m "$(xwininfo -id "$WINDOW" | grep -E 'Absolute|Width|Height' | tr -s ' \n' ' ')" \
    wait_until 10 _windowed
  quit_game
else
  fail "full screen from the dialog: no menu"
fi

WORKDIR=$(make_workdir "$RUN_DIR")
printf 'full_screen = on\n' >"$WORKDIR/settings.cfg"
if launch "$BARRELS" "$WORKDIR"; then
  check "full_screen = on in settings.cfg covers the screen at start" -m "$(window_size "$WINDOW")" \
    wait_until 10 covers_screen
  quit_game
else
  fail "full screen from settings.cfg: no menu"
fi

e2e_end
