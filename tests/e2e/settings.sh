#!/usr/bin/env bash
# A setting changed with clicks holds across runs: Settings, a box ticked, Back writes settings.cfg;
# Quit; started again in the same folder, the box is found ticked (a click unticks it) and the file
# follows. The player's own lines in the file survive both saves. On a slow disk, saving stalls no frame.
# Usage: settings.sh BARRELS RUN_DIR CLOSE_WINDOW   (runs itself again under its own virtual display)
source "$(dirname "$0")/lib.sh"
e2e_begin "$0" "$@"
BARRELS=$(realpath "$1") RUN_DIR=$(realpath "$2")

DIR=$(make_workdir "$RUN_DIR")
printf '# my notes\nfavourite = 7\n' >"$DIR/settings.cfg"
SAVED=$(printf "$LOG_SETTINGS_SAVED" settings.cfg)

# toggle_invert_look EXPECTED: one run: Settings, the box clicked, Back, Quit; the file then says EXPECTED.
toggle_invert_look() {
  launch "$BARRELS" "$DIR" || return 1
  wait_picture 60 menu menu_shown || { fail_shot "no menu" "$DIR/menu.png"; return 1; }
  press_gui_button $SETTINGS_X $SETTINGS_Y "$LOG_SETTINGS_SHOWN" || { fail "Settings: no panel"; return 1; }
  press_gui_button $SETTINGS_INVERT_LOOK_X $SETTINGS_INVERT_LOOK_Y "$LOG_SETTINGS_CHANGED" \
    || { fail_shot "the box: no change" "$(snap panel)"; return 1; }
  press_gui_button $SETTINGS_BACK_X $SETTINGS_BACK_Y "$SAVED" || { fail "Back: settings.cfg not saved"; return 1; }
  wait_picture 30 menu-again menu_shown || fail_shot "Back: no menu" "$DIR/menu-again.png"
  press_gui_button $QUIT_X $QUIT_Y "$(printf "$LOG_BEST_SCORE_SAVED" 0 high.score)" || fail "Quit: no best score saved"
  wait_exit 30
  [ "$GAME_STATUS" = 0 ] || fail "Quit: exit status $GAME_STATUS"
  local content
  content=$(tr '\n' '|' <"$DIR/settings.cfg")
  check "settings.cfg says invert_look = $1" -m "$content" grep -qx "invert_look = $1" "$DIR/settings.cfg"
  check "the player's own lines are kept, first" -m "$content" [ "$(head -2 "$DIR/settings.cfg" | tr '\n' '|')" = '# my notes|favourite = 7|' ]
  grep -q "^[0-9:]* *Settings: " "$DIR/Ogre.log" && fail "a problem with the file: $(grep 'Settings: ' "$DIR/Ogre.log")"
  return 0
}

toggle_invert_look on
toggle_invert_look off

# --- A slow disk ----------------------------------------------------------------------------------
# Every fsync takes half a second (strace injects the delay, stopping the game at that call alone). M
# in play saves settings.cfg, two syncs, off the frame: no frame of play waits for them.
DIR=$(make_workdir "$RUN_DIR")
TRACE=$DIR/frames.txt
SLOW_DISK=$E2E_TMP/slow-disk
# The sanitizer build's leak check traces the ending process itself, which it cannot under strace.
printf '#!/bin/sh\nASAN_OPTIONS=detect_leaks=0 exec strace -f -qq --seccomp-bpf -o strace.txt -e trace=fsync,fdatasync -e inject=fsync:delay_enter=500000 "%s"\n' \
  "$BARRELS" >"$SLOW_DISK"
chmod +x "$SLOW_DISK"
KEY_M=50 # the input library's code for M, as the frame trace gives it
if launch "$SLOW_DISK" "$DIR" BARRELS_FRAME_TRACE="$TRACE" && wait_picture 60 slow-menu menu_shown \
  && press_gui_button $NEW_X $NEW_Y "$LOG_NEW_GAME"; then
  wait_frames 30
  xdotool key m
  if check "M's choice is saved on the slow disk" wait_until 30 log_has "$DIR" "$SAVED"; then
    wait_frames 10
    # The longest gap between two frames of play in the 30 frames before M's release, and after it,
    # in ms. A frame that waited for one sync would take 500 ms; the software renderer's own frames
    # here take up to some 50 ms, twice that on the sanitizer build, and the frame that first draws
    # M's notice more (its glyphs): so half a sync is the least bound.
    read -r before after < <(awk -v key="$KEY_M" '$1 == "input" && $3 == "key" && $4 == key && $5 == "up" { m = n }
      $1 == "frame" { t[++n] = $2 }
      END { for (i = m - 29; i <= n; i++) { gap = (t[i] - t[i-1]) / 1e6; if (i <= m) { if (gap > b) b = gap } else if (gap > a) a = gap }
            printf "%.1f %.1f\n", b, a }' "$TRACE")
    limit=$(awk -v b="$before" 'BEGIN { print (2 * b > 250 ? 2 * b : 250) }')
    check "no frame waits for the disk: the longest after M is $after ms (before M $before ms)" below "$after" "$limit"
    grep -q 'fsync(.*DELAYED' "$DIR/strace.txt" || fail "no fsync was slowed: $(head -3 "$DIR/strace.txt")"
  fi
  xdotool key Escape
  wait_until 30 log_has "$DIR" "$LOG_PAUSED" || fail "ESC: no pause"
  press_gui_button $QUIT_X $QUIT_Y "$(printf "$LOG_BEST_SCORE_SAVED" 0 high.score)" || fail "Quit: no best score saved"
  wait_exit 30
else
  fail "slow disk: no game"
fi

e2e_end
