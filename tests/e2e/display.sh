#!/usr/bin/env bash
# The display settings between starts. With asking turned off in settings.cfg, the saved ogre.cfg
# starts the game straight into its menu; --configure asks all the same; an ogre.cfg that cannot serve
# asks, its reason in Ogre.log; settings the render system fails to start with start the game again,
# asking. A video mode chosen in the panel with the keyboard resizes the window and is saved on
# leaving the panel, for the next start too; vertical sync off, and on again, keeps the frame cap.
# Usage: display.sh BARRELS RUN_DIR [CLOSE_WINDOW] [no-glx]   (runs itself again under its own virtual
# display; no-glx: only the case of the render system that fails, on the display it needs)
source "$(dirname "$0")/lib.sh"
PART=${4:-}
# Larger than the engine's 800 x 600 template, so that the panel offers two video modes.
E2E_SCREEN=1280x1024x24
e2e_begin "$0" "$@"
BARRELS=$(realpath "$1") RUN_DIR=$(realpath "$2")

# asking_off: a fresh working directory whose settings.cfg turns the dialog off; prints its path.
asking_off() {
  local dir
  dir=$(make_workdir "$RUN_DIR")
  echo "ask_display_settings = off" >"$dir/settings.cfg"
  echo "$dir"
}

# focus_game: gives the game's window the keyboard once it shows (it is made hidden, then dressed).
_viewable() { xwininfo -id "$WINDOW" | grep -q IsViewable; }
focus_game() { wait_until 30 _viewable && xdotool windowfocus --sync "$WINDOW"; }
sized() { [ "$(window_size "$WINDOW")" = "$1 $2" ]; }

# cancel_dialog DIALOG WHAT: Cancel, clicked until the dialog goes; the game then ends with status 0.
cancel_dialog() {
  _dialog_gone() { ! window_exists "$DIALOG_NAME"; }
  for _ in 1 2 3; do
    dialog_cancel "$1"
    wait_until 15 _dialog_gone && break
  done
  wait_exit 30
  check "$2: Cancel exits 0" -m "exit status $GAME_STATUS" [ "$GAME_STATUS" = 0 ]
}

# --- A render system that fails to start ----------------------------------------------------------
# Mesa's GL needs the X server's GLX extension: without it the engine fails as it makes the window,
# whatever ogre.cfg says. The dialog itself draws without GL.
if [ "$PART" = no-glx ]; then
  AGAIN_LINE="barrels: the display settings saved last cannot start the game (*); starting again with the display dialog"
  dir=$(asking_off)
  start_game "$BARRELS" "$dir"
  if dialog=$(wait_window "$DIALOG_NAME" 60); then
    # shellcheck disable=SC2053  # a pattern on the right
    _said_once() { [ "$(grep -c . "$dir/stderr.txt")" = 1 ] && [[ $(cat "$dir/stderr.txt") == $AGAIN_LINE ]]; }
    check "no GLX: the failed start is reported on stderr, once" -m "$(cat "$dir/stderr.txt")" _said_once
    # The same process, executed again.
    check "no GLX: the dialog comes from the game started again with --configure" \
      grep -qxF -- --configure <(tr '\0' '\n' <"/proc/$GAME_PID/cmdline")
    cancel_dialog "$dialog" "no GLX"
  else
    fail "no GLX: no dialog ($(cat "$dir/stderr.txt"))"
  fi
  e2e_end
fi

start_openbox
read -r SCREEN_W SCREEN_H < <(xdpyinfo | awk '/dimensions:/{split($2, d, "x"); print d[1], d[2]}')

# --- Asking off: the saved settings start the menu, no dialog -------------------------------------
# The dialog waits for the player, so a start that showed it even for a moment would show it here
# for as long as the menu takes: the window tree is polled every 0.1 s from the launch till the menu.
dir=$(asking_off)
WORKDIR=$dir
(
  while [ ! -e "$dir/stop" ]; do
    xwininfo -root -tree | grep -F "\"$DIALOG_NAME\": (" >>"$dir/dialogs.txt"
    echo poll >>"$dir/polls.txt"
    sleep 0.1
  done
) &
poller=$!
background $poller
start_game "$BARRELS" "$dir"
_menu_drawn() { WINDOW=$(window_id "$GAME_TITLE") && [ -n "$WINDOW" ] && snap menu && menu_shown "$dir/menu.png"; }
# Here the menu shows 1 to 2 s after the launch in the debug build and 3 s in the sanitizer build: 30 s
# leave room for a machine busy with the other cases side by side. A dialog would hold it forever.
check "asking off: the menu is drawn within 30 s of the launch" -s "$dir/menu.png" wait_until 30 _menu_drawn
touch "$dir/stop"
wait $poller
check "asking off: no dialog in $(wc -l <"$dir/polls.txt") looks at the window tree" \
  -m "$(head -1 "$dir/dialogs.txt")" [ ! -s "$dir/dialogs.txt" ]
kill "$GAME_PID"
wait_exit 30

# --- --configure asks whatever settings.cfg says ----------------------------------------------------
dir=$(asking_off)
printf '#!/bin/sh\nexec "%s" --configure\n' "$BARRELS" >"$dir/configure"
chmod +x "$dir/configure"
start_game "$dir/configure" "$dir"
if dialog=$(wait_window "$DIALOG_NAME" 60); then
  pass "--configure with asking off shows the dialog"
  cancel_dialog "$dialog" "--configure"
else
  fail "--configure with asking off: no dialog"
  wait_exit 1
fi

# --- An ogre.cfg that cannot serve: the dialog, and why in Ogre.log ---------------------------------
# Bytes of no text, with what looks like sections and settings among them.
garbage() { local i; for i in $(seq 200); do printf '\xff\xfe[\x01%d]=\x7f\n' "$i"; done; }
# name | the command that breaks the working directory's ogre.cfg | why | the dialog's button
# An ogre.cfg from a machine with another render system still holds the GL section of the template:
# accepted, the dialog's 800 x 600 plays.
BROKEN=(
  "missing|rm ogre.cfg|it holds no display settings the engine can read|cancel"
  "garbage|garbage >ogre.cfg|it holds no display settings the engine can read|cancel"
  "larger than the screen|sed -i 's/^Video Mode=.*/Video Mode=1600 x 1200 @ 32-bpp/' ogre.cfg|the video mode \"1600 x 1200 @ 32-bpp\" is larger than the screen ($SCREEN_W x $SCREEN_H)|cancel"
  "another render system|sed -i 's/^Render System=.*/Render System=Direct3D11 Rendering Subsystem/' ogre.cfg|it holds no display settings the engine can read|accept"
)
for entry in "${BROKEN[@]}"; do
  IFS='|' read -r name command why button <<<"$entry"
  dir=$(asking_off)
  WORKDIR=$dir
  (cd "$dir" && eval "$command") || { fail "$name: cannot break ogre.cfg"; continue; }
  start_game "$BARRELS" "$dir"
  if ! dialog=$(wait_window "$DIALOG_NAME" 60); then
    fail "ogre.cfg $name: no dialog"
    wait_exit 1
    continue
  fi
  check "ogre.cfg $name: the dialog, and Ogre.log says why" -m "$(grep 'Display settings' "$dir/Ogre.log")" \
    log_has "$dir" "Display settings: ogre.cfg: $why; asking for them"
  if [ "$button" = cancel ]; then
    cancel_dialog "$dialog" "ogre.cfg $name"
    # What the dialog offered instead: the largest listed mode that fits, saved before it showed (the
    # engine's dialog reads ogre.cfg afresh).
    if [ "$name" = "larger than the screen" ]; then
      check "ogre.cfg $name: the dialog offered the screen's mode" -m "$(grep 'Video Mode' "$dir/ogre.cfg")" \
        grep -q "^Video Mode=$SCREEN_W x $SCREEN_H" "$dir/ogre.cfg"
    fi
    continue
  fi
  dialog_accept_until_gone "$dialog"
  _plays() {
    WINDOW=$(wait_window "$GAME_TITLE" 60) && focus_game && wait_picture 60 menu menu_shown \
      && press_gui_button $NEW_X $NEW_Y "$LOG_NEW_GAME"
  }
  check "ogre.cfg $name: Accept plays, New starts a game" -s "$dir/menu.png" _plays
  kill "$GAME_PID"
  wait_exit 30
done

# --- The video mode chosen in the panel ------------------------------------------------------------
# OIS's key codes, as the frame trace gives them.
declare -A KEY_CODE=([Up]=200 [Down]=208 [Right]=205 [Return]=28 [F2]=60 [Escape]=1)
# press KEY [TIMES]: taps KEY, each tap once the game has read the one before from its frame trace.
press() {
  local key=$1 times=${2:-1} code=${KEY_CODE[$1]} n
  _releases() { grep -c "^input [0-9]* key $code up$" "$TRACE" || true; }
  _released_past() { [ "$(_releases)" -gt "$1" ]; }
  for ((n = 0; n < times; n++)); do
    local before
    before=$(_releases)
    xdotool key "$key"
    wait_until 30 _released_past "$before" || { fail "$key: never read by the game"; return 1; }
  done
}
log_lines() { grep -cF "$1" "$WORKDIR/Ogre.log" || true; }
_log_past() { [ "$(log_lines "$1")" -gt "$2" ]; }
# press_for LINE KEY [TIMES]: taps KEY and waits for one more LINE in Ogre.log.
press_for() {
  local before
  before=$(log_lines "$1")
  press "${@:2}" && wait_until 30 _log_past "$1" "$before"
}
# straight DIR: the game started there (asking off) with its frame trace, its window given the
# keyboard, and its input read; sets WINDOW.
straight() {
  WORKDIR=$1 TRACE=$1/frames.txt
  # A start again must not read the last one's lines.
  rm -f "$TRACE" "$1/Ogre.log"
  start_game "$BARRELS" "$1" BARRELS_FRAME_TRACE="$TRACE"
  WINDOW=$(wait_window "$GAME_TITLE" 60) || { fail "no render window ($(cat "$1/stderr.txt"))"; return 1; }
  focus_game || { fail "the window never shows"; return 1; }
  wait_until 60 log_has "$WORKDIR" "$LOG_INPUT_STARTED" && wait_frames 2
}
# display_page: F2, then the Display page with the keys, the mark on its first row, Video mode.
# A page's focus runs through its rows, Back, then the four tabs. The panel opens on the Game page
# with no mark, which the first Down shows on the first row; Up three times from there is the
# Display tab (the last is Controls), and pressing it goes on to the page's first row.
display_page() {
  press_for "$LOG_SETTINGS_SHOWN" F2 && press Down && press Up 3 && press Return
}
video_mode() { sed -n 's/^Video Mode=//p' "$WORKDIR/ogre.cfg"; }

# The render system lists the screen's size; the panel adds the template's 800 x 600, smallest first.
dir=$(asking_off)
if straight "$dir"; then
  check "video mode: the saved 800 x 600 at start" -m "$(window_size "$WINDOW")" sized 800 600
  display_page && press Right
  check "video mode: Right makes the window ${SCREEN_W}x$SCREEN_H" -m "$(window_size "$WINDOW")" \
    wait_until 30 sized "$SCREEN_W" "$SCREEN_H"
  # Back follows the page's five rows.
  press Down 5 && press_for "$LOG_SETTINGS_HIDDEN" Return
  _saved_large() { [[ $(video_mode) == "$SCREEN_W x $SCREEN_H"* ]]; }
  check "video mode: Back saves it in ogre.cfg" -m "$(video_mode)" _saved_large
  kill "$GAME_PID"
  wait_exit 30
  if straight "$dir"; then
    check "video mode: started again, the window is ${SCREEN_W}x$SCREEN_H" -m "$(window_size "$WINDOW")" \
      sized "$SCREEN_W" "$SCREEN_H"
    kill "$GAME_PID"
    wait_exit 30
    check "video mode: ogre.cfg keeps it" -m "$(video_mode)" _saved_large
  fi
fi

# --- Vertical sync off, and on again: the frame cap holds ------------------------------------------
# Xvfb reports a refresh rate of 0, for which the game paces its frames at 60 a second. Over 60
# frames the pacer's timing cannot add more than a frame or two.
CAP=60
# The frame rate over the last 60 frames.
recent_rate() { awk '$1 == "frame" { t[++n] = $2 } END { printf "%.1f\n", 59e9 / (t[n] - t[n - 59]) }' "$TRACE"; }
dir=$(asking_off)
if straight "$dir" && wait_picture 60 menu menu_shown && press_gui_button $NEW_X $NEW_Y "$LOG_NEW_GAME"; then
  for vsync in No Yes; do
    # The panel pauses the game: Vertical sync is the third row; F2 leaves for the menu, ESC plays on.
    if ! { display_page && press Down 2 && press_for "$LOG_SETTINGS_CHANGED" Return \
      && press_for "$LOG_SETTINGS_HIDDEN" F2 && press_for "$LOG_RESUMED" Escape; }; then
      fail "vertical sync $vsync: the panel or the menu did not answer"
      break
    fi
    check "vertical sync: ogre.cfg says VSync=$vsync" -m "$(grep VSync "$dir/ogre.cfg")" \
      grep -qx "VSync=$vsync" "$dir/ogre.cfg"
    wait_frames 70
    rate=$(recent_rate)
    check "vertical sync $vsync: $rate frames a second in play, within $CAP" below "$rate" $((CAP + 3))
  done
  kill "$GAME_PID"
  wait_exit 30
else
  fail "vertical sync: no game"
fi

# The failing render system, on a server without GLX of its own (numbered as the suite's are).
(
  unset E2E_INNER
  BARRELS_XVFB_SERVER_ARGS="-screen 0 1024x768x24 -noreset -extension GLX"
  barrels_own_display "$0" "$1" "$2" "${3:-}" no-glx
)
check "the case without GLX passed" [ $? = 0 ]

e2e_end
