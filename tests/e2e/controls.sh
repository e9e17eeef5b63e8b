#!/usr/bin/env bash
# Controls bound on the settings panel's Controls page with real key presses: a table of bindings,
# each bound (as the key is let go, not while it is held), refused or given up as the row says; the
# keys then act in play and the old ones no longer do, settings.cfg keeps them, and Reset controls
# brings the design's back, in the file and in play. Then once more under a French layout, where the
# key that types "a" is another keycode than on a US keyboard: the binding follows the key's symbol,
# before and after the layout changes under the running game.
# Usage: controls.sh BARRELS RUN_DIR [CLOSE_WINDOW]   (runs itself again under its own virtual display)
source "$(dirname "$0")/lib.sh"
e2e_begin "$0" "$@"
BARRELS=$(realpath "$1") RUN_DIR=$(realpath "$2")

# A client that stays connected: with none, the server would reset and drop a layout set here.
start_openbox
# The display's layout is given back whatever way the script ends.
LAYOUT=$(setxkbmap -query | awk '$1 == "layout:" { print $2 }')
at_exit "setxkbmap ${LAYOUT:-us}"
setxkbmap us

# --- Reading the game ------------------------------------------------------------------------------
lines_of() { grep -cE -- "$(log_pattern "$1")" "$WORKDIR/Ogre.log" 2>/dev/null || true; }
more_lines() { [ "$(lines_of "$1")" -gt "$2" ]; }
# wait_more FORMAT COUNT: until the log has more than COUNT lines of FORMAT.
wait_more() { wait_until 30 more_lines "$1" "$2"; }
cfg_value() { sed -n "s/^$1 = //p" "$WORKDIR/settings.cfg" 2>/dev/null; }
cfg_is() { [ "$(cfg_value "$1")" = "$2" ]; }

# Regions of the panel, from the spots the auto-player gives: a row's button (the controls' page
# gives it more than half the panel's width), and "Reset controls", which only that page has.
button_region() { echo "240x28+$(($1 - 120))+$(($2 - 14))"; }
REGION_RESET=130x36+$((SETTINGS_RESET_CONTROLS_X - 65))+$((SETTINGS_RESET_CONTROLS_Y - 18))

region_back() { below "$(changed_pixels "$BEFORE" "$1" "$REGION")" 60; }

# The panel's first page, pictured once as it opens: the place of Reset controls is empty there.
GAME_PAGE=
open_settings_by_click() {
  press_gui_button $SETTINGS_X $SETTINGS_Y "$LOG_SETTINGS_SHOWN" || return 1
  wait_frames 3
  [ -n "$GAME_PAGE" ] || GAME_PAGE=$(snap game-page)
}
# controls_page: the Controls tab clicked until Reset controls is drawn (the panel opens on its first page).
_controls_shown() { BEFORE=$GAME_PAGE REGION=$REGION_RESET MIN_CHANGE=300 region_changed "$1"; }
controls_page() {
  hover $SETTINGS_CONTROLS_TAB_X $SETTINGS_CONTROLS_TAB_Y || return 1
  click_until $SETTINGS_CONTROLS_TAB_X $SETTINGS_CONTROLS_TAB_Y controls _controls_shown
}

# A key as xdotool is given it: a keysym's name, or a bare number, which xdotool presses as that
# keycode whatever the layout types with it.
key_name() { if [[ $1 =~ ^[0-9]+$ ]]; then echo "keycode $1"; else echo "$1"; fi; }

# The desktop's auto-repeat delay, in seconds: a key held longer sends the game more presses.
REPEAT_DELAY=$(xset q | awk '/auto repeat delay:/ { print $4 / 1000 }')
key_downs() { grep -c '^input [0-9]* key [0-9]* down$' "$TRACE" 2>/dev/null || true; }
_more_key_downs() { [ "$(key_downs)" -gt "$1" ]; }

# bind ROW KEY OUTCOME [WHAT...]: the row's button clicked until it waits ("Press a key or pad
# button" in place of the binding), then a zero-length tap of KEY (`xdotool key`: press and release
# at once, which must count as a press), or with KEY as +KEY, KEY held past the auto-repeat delay
# and only then let go. OUTCOME: "bound" ACTION SHOWN, "refused" REASON, or "cancelled" (the button
# shows the binding it had, and nothing is logged).
bind() {
  local row=$1 key=$2 outcome=$3 x y line name
  name="$row ← $(key_name "$key")"
  eval "x=\$SETTINGS_${row}_CONTROL_X y=\$SETTINGS_${row}_CONTROL_Y"
  case $outcome in
    bound) line=$(printf "$LOG_CONTROL_BOUND" "$4" "$5") ;;
    refused) line=$(printf "$LOG_CONTROL_REFUSED" "$4") ;;
  esac
  hover "$x" "$y" || { fail "$row: the pointer did not get to its button"; return 1; }
  local before bound refused seen
  before=$(snap "$row-before")
  bound=$(lines_of "$LOG_CONTROL_BOUND") refused=$(lines_of "$LOG_CONTROL_REFUSED")
  # A row may bind the same thing twice in a run: only a line logged after this tap counts.
  seen=$(lines_of "${line:-}")
  _waiting() { BEFORE=$before REGION=$(button_region "$x" "$y") MIN_CHANGE=400 region_changed "$1"; }
  click_until "$x" "$y" "$row-waiting" _waiting \
    || { fail_shot "$row: its button does not wait for a key" "$before" "$WORKDIR/$row-waiting.png"; return 1; }
  if [[ $key == +* ]]; then
    key=${key#+}
    name="$row ← $(key_name "$key") held"
    local downs
    downs=$(key_downs)
    xdotool keydown "$key"
    # The game's polls see it down, and the desktop repeating it: still the wait goes on.
    if check "$name: the game reads it" wait_until 30 _more_key_downs "$downs"; then
      sleep "$(awk -v d="$REPEAT_DELAY" 'BEGIN { print 2 * d }')"
      wait_frames 3
      check "$name: nothing is taken before it is let go" \
        -m "$(grep -E 'Control (bound|refused)' "$WORKDIR/Ogre.log" | tail -1)" \
        [ "$(lines_of "$LOG_CONTROL_BOUND") $(lines_of "$LOG_CONTROL_REFUSED")" = "$bound $refused" ]
      check "$name: the button still waits" -s "$before $WORKDIR/$row-held.png" wait_picture 5 "$row-held" _waiting
    fi
    xdotool keyup "$key"
  else
    xdotool key "$key"
  fi
  if [ "$outcome" = cancelled ]; then
    _cancelled() { BEFORE=$before REGION=$(button_region "$x" "$y") region_back "$1"; }
    check "$name gives up the wait" -s "$before $WORKDIR/$row-$key.png" wait_picture 30 "$row-$key" _cancelled \
      && check "$name logs neither a binding nor a refusal" \
        [ "$(lines_of "$LOG_CONTROL_BOUND") $(lines_of "$LOG_CONTROL_REFUSED")" = "$bound $refused" ]
    return
  fi
  if ! wait_more "$line" "$seen"; then
    fail_shot "$name: no \"$line\" (last: $(grep -E 'Control (bound|refused)' "$WORKDIR/Ogre.log" | tail -1))" \
      "$WORKDIR/$row-waiting.png"
    return 1
  fi
  pass "$name: \"$line\""
  wait_frames 3
  snap "$row-$key" >/dev/null
}

# leave_settings HOW: the panel left by Back or by a key; settings.cfg is saved.
leave_settings() {
  local saved
  saved=$(lines_of "$LOG_SETTINGS_SAVED")
  case $1 in
    Back) press_gui_button $SETTINGS_BACK_X $SETTINGS_BACK_Y "$LOG_SETTINGS_HIDDEN" ;;
    *) xdotool key "$1" ;;
  esac
  check "leaving the panel by $1 saves settings.cfg" wait_more "$LOG_SETTINGS_SAVED" "$saved"
}

quit_game() {
  press_gui_button $QUIT_X $QUIT_Y "$(printf "$LOG_BEST_SCORE_SAVED" 0 high.score)" || fail "Quit: no best score saved"
  wait_exit 30
  check "the game ends cleanly" -m "exit status $GAME_STATUS" [ "$GAME_STATUS" = 0 ]
}

start() {
  WORKDIR=$(make_workdir "$RUN_DIR")
  TRACE=$WORKDIR/frames.txt
  launch "$BARRELS" "$WORKDIR" BARRELS_FRAME_TRACE="$TRACE" || exit 1
  wait_picture 60 menu menu_shown || { fail_shot "no menu" "$WORKDIR/menu.png"; exit 1; }
  focus_game || { fail "the game's window does not get the focus"; exit 1; }
}

new_game() {
  press_gui_button $NEW_X $NEW_Y "$LOG_NEW_GAME" || { fail "New: no game"; exit 1; }
  wait_until 60 more_lines "$LOG_LEVEL_BUILT" 0 || fail "no level built"
}

# The input library's codes, as the frame trace gives a key the game read.
KC_ESCAPE=1 KC_Q=16 KC_P=25 KC_A=30 KC_H=35 KC_F1=59
releases_of() { awk -v code="$1" '$1 == "input" && $3 == "key" && $4 == code && $5 == "up"' "$TRACE" | wc -l; }
_more_releases() { [ "$(releases_of "$1")" -gt "$2" ]; }

# in_play KEY ACTS_AS [CODE]: a tap of KEY in play toggles what ACTS_AS names (help, pause), once;
# "nothing": the game reads it as CODE and does neither, which a later tap of the help key
# (HELP_KEY), in a later frame, proves by acting alone.
# Help lines and pause lines are counted together: a toggle either way is one more of them.
help_lines() { echo $(($(lines_of "$LOG_HELP_SHOWN") + $(lines_of "$LOG_HELP_HIDDEN"))); }
pause_lines() { echo $(($(lines_of "$LOG_PAUSED") + $(lines_of "$LOG_RESUMED"))); }
_more_help() { [ "$(help_lines)" -gt "$1" ]; }
_more_pause() { [ "$(pause_lines)" -gt "$1" ]; }
in_play() {
  local key=$1 acts=$2 name help pause releases
  name=$(key_name "$key")
  help=$(help_lines) pause=$(pause_lines)
  case $acts in
    help | pause)
      xdotool key "$key"
      if [ "$acts" = help ]; then
        check "in play, $name toggles the help" wait_until 30 _more_help "$help"
      else
        check "in play, $name pauses or resumes" wait_until 30 _more_pause "$pause"
      fi || return 1
      # A second toggle from the same tap would come within a frame or two.
      wait_frames 3
      check "in play, one tap of $name is one toggle" -m "help $help → $(help_lines), pause $pause → $(pause_lines)" \
        [ "$(($(help_lines) + $(pause_lines)))" = $((help + pause + 1)) ] ;;
    nothing)
      releases=$(releases_of "$3")
      xdotool key "$key"
      check "in play, the game reads $name as key $3" wait_until 30 _more_releases "$3" "$releases" || return 1
      # The help key's tap in a poll of its own, so that it cannot hide a toggle by KEY.
      wait_frames 2
      xdotool key "$HELP_KEY"
      if check "in play, $(key_name "$HELP_KEY") after $name toggles the help" wait_until 30 _more_help "$help"; then
        wait_frames 3
        check "in play, $name does nothing" -m "help $help → $(help_lines), pause $pause → $(pause_lines)" \
          [ "$(help_lines) $(pause_lines)" = "$((help + 1)) $pause" ]
      fi
      # The help as it was.
      help=$(help_lines); xdotool key "$HELP_KEY"; wait_until 30 _more_help "$help" ;;
  esac
}

# --- Bindings on a US keyboard ---------------------------------------------------------------------
start
open_settings_by_click || { fail "Settings: no panel"; exit 1; }
controls_page || { fail_shot "no Controls page" "$WORKDIR/controls.png"; exit 1; }
snap controls-defaults >/dev/null

# ROW|KEY|OUTCOME|WHAT...  (rows as the auto-player names their buttons; keys as xdotool does)
BINDINGS=(
  "HELP|h|bound|Instructions|H / Back"
  "SOUND|h|refused|H is taken by Instructions"
  "HELP|Return|refused|Enter works the menus"
  "CHARGE|Return|bound|Charge and fire|Enter / A"
  "SOUND|Escape|cancelled"
  "PAUSE|p|bound|Pause|P / Start"
  "PAUSE|Escape|bound|Pause|ESC / Start"
  "PAUSE|+p|bound|Pause|P / Start"
)
for binding in "${BINDINGS[@]}"; do
  IFS='|' read -r -a field <<<"$binding"
  bind "${field[@]}"
done
snap controls-bound >/dev/null
leave_settings Back
for pair in key_help=h key_pause=p key_charge=return key_sound=m; do
  check "settings.cfg: ${pair/=/ = }" -m "$(cfg_value "${pair%%=*}")" cfg_is "${pair%%=*}" "${pair#*=}"
done

new_game
HELP_KEY=h
in_play h help
in_play h help
in_play F1 nothing $KC_F1
in_play Escape nothing $KC_ESCAPE
in_play p pause
in_play p pause

# Back to the design's keys: the panel opened by its key from the pause menu, and left by it.
in_play p pause
shown=$(lines_of "$LOG_SETTINGS_SHOWN")
xdotool key F2
check "F2 in the menu opens the panel" wait_more "$LOG_SETTINGS_SHOWN" "$shown"
if controls_page; then
  press_gui_button $SETTINGS_RESET_CONTROLS_X $SETTINGS_RESET_CONTROLS_Y \
    "$(printf "$LOG_CONTROL_BOUND" Instructions "F1 / Back")" || fail "Reset controls: Instructions not bound to F1"
  wait_frames 3
  snap controls-reset >/dev/null
else
  fail_shot "no Controls page the second time" "$WORKDIR/controls.png"
fi
leave_settings F2
DEFAULTS=(key_charge=space key_pause=escape key_help=f1 key_landing_marker=g key_sound=m key_settings=f2
  key_full_screen=f11 button_charge=a button_pause=start button_help=back button_landing_marker=y
  button_sound=x button_settings=none button_full_screen=none)
unlike_design() {
  local pair
  for pair in "${DEFAULTS[@]}"; do
    cfg_is "${pair%%=*}" "${pair#*=}" || echo -n "${pair%%=*} = $(cfg_value "${pair%%=*}"); "
  done
}
check "after Reset controls, settings.cfg holds the design's 14 bindings" -m "$(unlike_design)" [ -z "$(unlike_design)" ]
# The game follows at once: the design's keys act again, the player's no longer.
HELP_KEY=F1
in_play Escape pause
in_play F1 help
in_play F1 help
in_play h nothing $KC_H
in_play p nothing $KC_P
in_play Escape pause
quit_game

# --- A French keyboard -----------------------------------------------------------------------------
# Keycode 24 is Q's place on a US keyboard and types "a" under fr; 38 is A's place. Keys are pressed
# by keycode here, as a French player's finger would, whatever xdotool makes of a symbol.
setxkbmap fr
keysyms_of() { xmodmap -pke | awk -v code="$1" '$1 == "keycode" && $2 == code { print $4, $5 }'; }
check "under fr, keycode 24 types a" -m "$(keysyms_of 24)" [ "$(keysyms_of 24)" = "a A" ] || exit 1

start
open_settings_by_click || { fail "fr: Settings: no panel"; exit 1; }
controls_page || { fail_shot "fr: no Controls page" "$WORKDIR/controls.png"; exit 1; }
bind HELP 24 bound Instructions "A / Back"
leave_settings Back
check "fr: settings.cfg says key_help = a" -m "$(cfg_value key_help)" cfg_is key_help a

new_game
HELP_KEY=24
in_play 24 help
in_play 24 help
in_play F1 nothing $KC_F1
# The layout changed under the running game: "a" is keycode 38 now, and keycode 24 types q.
setxkbmap us
check "under us, keycode 38 types a" -m "$(keysyms_of 38)" [ "$(keysyms_of 38)" = "a A" ]
HELP_KEY=38
in_play 38 help
in_play 38 help
in_play 24 nothing $KC_Q
in_play Escape pause
quit_game

e2e_end
