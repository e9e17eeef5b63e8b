#!/usr/bin/env bash
# The game in a Wayland session: Debian's sway (wlroots) headless with one 1280x800 output and
# Xwayland, the game an X client of that Xwayland, driven only with the compositor's own input:
# wtype's virtual keyboard, and our virtual pointer (relative motion, which is all a locked pointer
# passes on). XTest through Xwayland does not reach its clients. sway will not run as root, so the
# compositor and every client run as a user of their own.
# Usage: session.sh BARRELS RUN_DIR VIRTUAL_POINTER GRAB_PROBE
source "$(dirname "$0")/../e2e/lib.sh"
# No Xvfb: the compositor's Xwayland is the display here.
E2E_INNER=1
e2e_begin "$0" "$@"
BARRELS=$(realpath "$1") RUN_DIR=$(realpath "$2") POINTER=$(realpath "$3") GRAB_PROBE=$(realpath "$4")
OUTPUT_W=1280 OUTPUT_H=800
# Degrees of turn a mouse count at first (settings.cfg's mouse_sensitivity), and the look tried.
SENSITIVITY=0.13 MOVES=50 STEP=10

# --- The session ----------------------------------------------------------------------------------
SESSION_USER=barrels-wayland
if [ "$(id -u)" = 0 ]; then
  # Two runs side by side may both find the user missing; one adds it.
  id -u "$SESSION_USER" >/dev/null 2>&1 \
    || useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$SESSION_USER" 2>/dev/null \
    || id -u "$SESSION_USER" >/dev/null || { fail "cannot add the user $SESSION_USER"; exit 1; }
fi
# Its home and runtime folder (mode 0700, as Wayland wants), and the game's working folders.
SESSION=$E2E_TMP/session
mkdir -m 700 "$SESSION"
[ "$(id -u)" = 0 ] && chown "$SESSION_USER:" "$SESSION"
# user_prefix [--ours] [NAME=VALUE...]: sets USER_PREFIX to the command that runs what follows it as
# the session's user, in the session's environment with those variables added; setpriv and env exec,
# so the process keeps its id. With --ours, for our own programs: as OURS_AS says (below).
# as_user COMMAND...: runs COMMAND so; ours COMMAND...: runs one of our programs so.
user_prefix() {
  local as=user
  [ "${1:-}" = --ours ] && { shift; as=$OURS_AS; }
  # What is not known yet stays unset: sway takes a SWAYSOCK set even empty for its own socket's path.
  local vars=(HOME="$SESSION" PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="$SESSION"
    ${WAYLAND_NAME:+WAYLAND_DISPLAY="$WAYLAND_NAME"} ${SWAYSOCK:+SWAYSOCK="$SWAYSOCK"}
    ${XDISPLAY:+DISPLAY="$XDISPLAY"} "$@")
  USER_PREFIX=(env -i "${vars[@]}")
  [ "$(id -u)" = 0 ] && [ "$as" = user ] \
    && USER_PREFIX=(setpriv --reuid="$SESSION_USER" --regid="$SESSION_USER" --clear-groups "${USER_PREFIX[@]}")
  return 0
}
as_user() { user_prefix; "${USER_PREFIX[@]}" "$@"; }
ours() { user_prefix --ours; "${USER_PREFIX[@]}" "$@"; }
# share PATH...: the session's user may write there.
share() { [ "$(id -u)" = 0 ] && chown -R "$SESSION_USER:" "$@"; return 0; }
share "$E2E_TMP"

# The game and our other programs run as the session's user, as on a desktop; where that user cannot
# reach the build (a clone in a private folder), they run as root, which Xwayland then lets in.
OURS_AS=${E2E_WAYLAND_OURS_AS:-user}
if [ "$(id -u)" = 0 ] && ! { as_user test -x "$BARRELS" && as_user test -x "$POINTER" && as_user test -x "$GRAB_PROBE" \
  && as_user test -r "$RUN_DIR/resources_d.cfg" && as_user test -r "$(sed -n 's/^FileSystem=//p' "$RUN_DIR/resources_d.cfg" | head -1)"; }; then
  OURS_AS=root
fi
[ "$OURS_AS" = root ] && echo "the session's user cannot reach the build: the game and our programs run as root"

# Floating, without borders: the window is the game's 800x600, as on most desktops (sway tiles by
# default); its pictures and places are then the ones the other end-to-end tests know. The seat line
# states sway's default, and is needed all the same: sway 1.7 on a seat that has no configuration
# honours no pointer constraint, so Xwayland's lock for mouse look is asked for and never granted,
# and the pointer runs off the window.
cat >"$SESSION/config" <<EOF
xwayland enable
output HEADLESS-1 mode ${OUTPUT_W}x$OUTPUT_H position 0 0
default_border none
default_floating_border none
for_window [shell="xwayland"] floating enable
focus_follows_mouse no
seat * pointer_constraint enable
EOF
share "$SESSION/config"
# No output of the backend's own: the one output comes from create_output below.
(user_prefix WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=0 ${E2E_WAYLAND_DEBUG:+WAYLAND_DEBUG=1}
  exec "${USER_PREFIX[@]}" sway -c "$SESSION/config" >"$SESSION/sway.log" 2>&1) &
SWAY_PID=$!
background "$SWAY_PID"
# The process is sway itself, whose socket is named after its id.
SWAYSOCK=$SESSION/sway-ipc.$(as_user id -u).$SWAY_PID.sock
_sway_up() { [ -S "$SWAYSOCK" ] && as_user swaymsg -t get_version; }
if ! wait_until 30 _sway_up; then
  fail "sway did not start: $(tail -5 "$SESSION/sway.log")"
  exit 1
fi
WAYLAND_NAME=$(cd "$SESSION" && ls wayland-* | grep -v lock | head -1)
as_user swaymsg create_output >/dev/null
_output_ready() {
  as_user swaymsg -t get_outputs | python3 -c '
import json, sys
outputs = [o for o in json.load(sys.stdin) if o["active"]]
sys.exit(not (len(outputs) == 1 and outputs[0]["rect"]["width"] == int(sys.argv[1]) and outputs[0]["rect"]["height"] == int(sys.argv[2])))' \
    "$OUTPUT_W" "$OUTPUT_H"
}
check "session: sway runs headless with one ${OUTPUT_W}x$OUTPUT_H output" wait_until 30 _output_ready || exit 1
# Xwayland's display as sway gives it to its clients.
as_user swaymsg exec "printf %s \"\$DISPLAY\" >$SESSION/display" >/dev/null
wait_until 30 test -s "$SESSION/display" || { fail "sway gave no X display"; exit 1; }
XDISPLAY=$(cat "$SESSION/display")
case $XDISPLAY in :77 | :78) fail "Xwayland took $XDISPLAY, which the tests must leave alone"; exit 1 ;; esac
[ "$OURS_AS" = root ] && as_user xhost +si:localuser:root >/dev/null

# --- The compositor's view of the windows -----------------------------------------------------------
# view_field TITLE FIELD...: those fields of the first window of that title in sway's tree, on one
# line; nothing if there is none. Fields: x y w h (its rectangle in the layout), shell, focused,
# fullscreen, window (the X window's id), workspace (the one it is on).
view_field() {
  as_user swaymsg -t get_tree | python3 -c '
import json, sys
title, fields = sys.argv[1], sys.argv[2:]
def walk(node, workspace):
    if node.get("type") == "workspace":
        workspace = node["name"]
    if node.get("name") == title and node.get("shell"):
        r = node["rect"]
        values = dict(x=r["x"], y=r["y"], w=r["width"], h=r["height"], shell=node["shell"],
                      focused=str(node["focused"]).lower(), fullscreen=node.get("fullscreen_mode", 0),
                      window=node.get("window"), workspace=workspace)
        print(" ".join(str(values[f]) for f in fields))
        sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child, workspace)
walk(json.load(sys.stdin), None)' "$@"
}
# view_is TITLE "FIELD..." "VALUE...": whether those fields hold those values.
# shellcheck disable=SC2086  # the fields are words
view_is() { [ "$(view_field "$1" $2)" = "$3" ]; }

# Pictures come from the compositor (grim), of the game window's place in the layout.
screenshot() {
  local x y w h
  read -r x y w h < <(view_field "$GAME_TITLE" x y w h)
  [ -n "${h:-}" ] && as_user grim -g "$x,$y ${w}x$h" "$1"
}
whole_output() { as_user grim -o HEADLESS-1 "$1"; }

# --- The compositor's input -------------------------------------------------------------------------
# One virtual pointer for the whole session, plugged in before any X client comes, as a mouse is:
# with no other pointer on the seat, each one that comes and goes takes the seat's pointer with it,
# and sway 1.7 then crashes on Xwayland's next request (a few short-lived pointers with one X client
# up are enough). pointer COMMAND...: sends each (virtual_pointer's commands) and waits for the
# compositor to have it.
coproc POINTER_PROC { user_prefix --ours; exec "${USER_PREFIX[@]}" "$POINTER" 2>"$SESSION/pointer.log"; }
# Kept: bash forgets the coproc's id once it has ended.
POINTER_PID=$POINTER_PROC_PID
background "$POINTER_PID"
pointer() {
  local command reply
  for command in "$@"; do
    echo "$command" >&"${POINTER_PROC[1]}" && read -r -t 30 reply <&"${POINTER_PROC[0]}" && [ "$reply" = ok ] \
      || { echo "virtual pointer: '$command' answered '${reply:-nothing}' ($(cat "$SESSION/pointer.log"))" >&2; return 1; }
  done
}
pointer "sleep 0" || { fail "no virtual pointer on sway's seat"; exit 1; }
# And a keyboard, for the same reason: each wtype's own comes and goes, and alone on the seat it
# takes the seat's keyboard with it: Xwayland then binds its keyboard too late, and a key typed at
# once never reaches the game. This wtype types nothing and keeps its keyboard for an hour.
(user_prefix && exec "${USER_PREFIX[@]}" wtype -s 3600000 >"$SESSION/keyboard.log" 2>&1) &
background $!
_keyboard_plugged() {
  as_user swaymsg -t get_seats | python3 -c '
import json, sys
sys.exit(not any(d["type"] == "keyboard" for s in json.load(sys.stdin) for d in s["devices"]))'
}
wait_until 30 _keyboard_plugged || { fail "no keyboard on sway's seat: $(cat "$SESSION/keyboard.log")"; exit 1; }
keys() { as_user wtype "$@"; }
# pointer_to X Y: the pointer to window pixel X,Y (absolute motion across the layout).
pointer_to() {
  local wx wy
  read -r wx wy < <(view_field "$GAME_TITLE" x y)
  pointer "to $((wx + $1)) $((wy + $2)) $OUTPUT_W $OUTPUT_H"
}
# click_button X Y LINE: clicks window pixel X,Y until LINE is in the log (a click in a stalled frame
# is lost); held a moment, as a hand does.
click_button() {
  local try line=$3
  _clicked() { log_has "$WORKDIR" "$line" || game_ended; }
  for try in 1 2 3; do
    pointer_to "$1" "$2" && pointer "down" "sleep 150" "up"
    wait_until 30 _clicked && return 0
  done
  return 1
}
# Another X client of the session's Xwayland.
grab_state() { ours "$GRAB_PROBE" "$1"; }
pointer_grabbed() { [ "$(grab_state pointer)" = held ]; }
pointer_free() { [ "$(grab_state pointer)" = free ]; }

# --- The game's log and frame trace -----------------------------------------------------------------
PAUSED=$(log_pattern "$LOG_PAUSED") RESUMED=$(log_pattern "$LOG_RESUMED") SHOT=$(log_pattern "$LOG_SHOT_FIRED")
count_of() { grep -cE -- "$1" "$WORKDIR/Ogre.log" 2>/dev/null || true; }
_more_than() { [ "$(count_of "$1")" -gt "$2" ]; }
last_speed() { grep -E -- "$SHOT" "$WORKDIR/Ogre.log" | tail -1 | sed -E 's/.* fired at ([0-9.]+) .*/\1/'; }
# The view as the last poll left it: "YAW PITCH" in degrees (FrameTrace.h).
view_now() { awk '$1 == "view" { y = $3; p = $4 } END { print y, p }' "$TRACE"; }
trace_lines() { wc -l <"$TRACE"; }
# The mouse motion the game's polls saw after trace line MARK, summed: "DX DY".
motion_since() { awk -v mark="$1" 'NR > mark && $1 == "input" && $3 == "motion" { x += $4; y += $5 } END { print x + 0, y + 0 }' "$TRACE"; }

# start_session_game DIR [settings.cfg line...]: the game as the session's user, straight into its
# menu (no dialog) with its frame trace; sets WORKDIR, TRACE, GAME_PID and WINDOW once its window is
# up and it reads its input.
start_session_game() {
  WORKDIR=$1 TRACE=$1/frames.txt
  shift
  # No level's time runs out while the cases play.
  printf '%s\n' "ask_display_settings = off" "time_limits = none" "$@" >"$WORKDIR/settings.cfg"
  share "$WORKDIR"
  GAME_DIR=$WORKDIR
  (cd "$WORKDIR" && user_prefix --ours BARRELS_FRAME_TRACE="$TRACE" \
    && exec "${USER_PREFIX[@]}" "$BARRELS" >"$WORKDIR/stdout.txt" 2>"$WORKDIR/stderr.txt") &
  GAME_PID=$!
  _has_view() { [ -n "$(view_field "$GAME_TITLE" window)" ]; }
  wait_until 90 _has_view && wait_until 90 log_has "$WORKDIR" "$LOG_INPUT_STARTED" && wait_frames 2 || return 1
  # The X window's id, which the pictures (snap) name.
  WINDOW=$(view_field "$GAME_TITLE" window)
}

# Another X client on workspace 2, to give the focus to: xev, its key presses and pointer motion told
# line by line.
as_user swaymsg workspace 2 >/dev/null
XEV_LOG=$SESSION/xev.txt
(user_prefix && exec "${USER_PREFIX[@]}" stdbuf -oL xev -event keyboard -event mouse >"$XEV_LOG" 2>&1) &
background $!
XEV_TITLE="Event Tester"
_xev_up() { [ -n "$(view_field "$XEV_TITLE" window)" ]; }
wait_until 30 _xev_up || { fail "xev did not open on workspace 2"; exit 1; }
as_user swaymsg workspace 1 >/dev/null

# --- The menu on Xwayland ---------------------------------------------------------------------------
WORKDIR=$(make_workdir "$RUN_DIR")
# A best score these games do not reach: closing the window must keep it.
printf '42' >"$WORKDIR/high-untimed.score"
if ! start_session_game "$WORKDIR"; then
  fail "no game window in sway's tree ($(tail -3 "$WORKDIR/stderr.txt"))"
  exit 1
fi
check "menu: the game's window is in sway's tree as an Xwayland window" -m "$(view_field "$GAME_TITLE" shell)" \
  view_is "$GAME_TITLE" shell xwayland
check "menu: grim sees the menu in it" -s "$WORKDIR/menu.png" wait_picture 60 menu menu_shown
whole_output "$WORKDIR/output.png"
colours=$(convert "$WORKDIR/output.png" -format '%k' info:)
check "menu: grim's picture of the output is not one colour ($colours colours)" -s "$WORKDIR/output.png" [ "$colours" -gt 1 ]

# --- New, clicked with the virtual pointer -------------------------------------------------------
# Off the window's centre (see wait_locked), on the button all the same.
NEW_CLICK_X=$((NEW_X + 50)) NEW_CLICK_Y=$NEW_Y
if ! click_button $NEW_CLICK_X $NEW_CLICK_Y "$LOG_NEW_GAME"; then
  fail "pointer: a click on New did not start a game"
  exit 1
fi
pass "pointer: a click on New starts a game"

# --- Mouse look --------------------------------------------------------------------------------
# angle_diff A B: A - B in degrees, within ±180.
angle_diff() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; while (d > 180) d -= 360; while (d <= -180) d += 360; printf "%.3f\n", d }'; }
# The game's polls have seen the last motion once 10 more have come without any.
_settled() { awk '$1 == "view" { n++ } $3 == "motion" { n = 0 } END { exit !(n >= 10) }' "$TRACE"; }
# The view's widest swing from where it is, over the next 2 s of the game's own clock: "YAW PITCH".
still_drift() {
  local from
  from=$(trace_lines)
  _two_seconds() { awk -v mark="$from" 'NR > mark && $1 == "view" { if (!t0) t0 = $2; t = $2 } END { exit !(t - t0 >= 2e9) }' "$TRACE"; }
  wait_until 30 _two_seconds || { echo "none"; return; }
  awk -v mark="$from" 'function abs(v) { return v < 0 ? -v : v }
    function wrap(d) { while (d > 180) d -= 360; while (d <= -180) d += 360; return d }
    NR > mark && $1 == "view" { if (!t0) { t0 = $2; y0 = $3; p0 = $4 } if ($2 - t0 > 2e9) exit
      dy = abs(wrap($3 - y0)); dp = abs($4 - p0); if (dy > my) my = dy; if (dp > mp) mp = dp }
    END { printf "%.4f %.4f\n", my, mp }' "$TRACE"
}
# look NAME DX DY WANT_YAW WANT_PITCH: MOVES relative moves of DX,DY a hundredth of a second apart, as
# a mouse sends them; the view must turn by WANT_YAW, WANT_PITCH degrees (within 5 % of the turn) and
# then stay within 0.1 degrees for 2 s. Prints what it measured to the report.
LOOK_REPORT=()
look() {
  local name=$1 dx=$2 dy=$3 want_yaw=$4 want_pitch=$5 moves=() yaw0 pitch0 yaw1 pitch1 turned_yaw turned_pitch drift mark seen
  read -r yaw0 pitch0 < <(view_now)
  mark=$(trace_lines)
  for _ in $(seq $MOVES); do moves+=("move $dx $dy" "sleep 10"); done
  pointer "${moves[@]}" || { fail "look $name: the virtual pointer failed"; return 1; }
  # All of it seen, then polls enough for the last one's view to be traced.
  _all_seen() { [ "$(motion_since "$mark")" = "$((MOVES * dx)) $((MOVES * dy))" ]; }
  wait_until 30 _all_seen
  wait_until 30 _settled
  read -r yaw1 pitch1 < <(view_now)
  # Every count reaches the game: none lost between its look at the pointer and its warp back.
  seen=$(motion_since "$mark")
  check "look $name: the game's polls saw all $MOVES moves" -m "they saw ($seen)" [ "$seen" = "$((MOVES * dx)) $((MOVES * dy))" ]
  turned_yaw=$(angle_diff "$yaw1" "$yaw0") turned_pitch=$(awk -v a="$pitch1" -v b="$pitch0" 'BEGIN { printf "%.3f\n", a - b }')
  drift=$(still_drift)
  LOOK_REPORT+=("$name: turned yaw $turned_yaw, pitch $turned_pitch degrees (want $want_yaw, $want_pitch); then still within $drift (yaw, pitch) for 2 s")
  _near() {
    awk -v y="$turned_yaw" -v p="$turned_pitch" -v wy="$want_yaw" -v wp="$want_pitch" 'function abs(v) { return v < 0 ? -v : v }
      BEGIN { want = abs(wy) + abs(wp); exit !(abs(y - wy) <= 0.05 * want && abs(p - wp) <= 0.05 * want) }'
  }
  check "look $name: $MOVES moves of ($dx, $dy) turn the view by ($want_yaw, $want_pitch) degrees" \
    -m "turned ($turned_yaw, $turned_pitch)" _near
  _still() { [ "$drift" != none ] && awk -v d="$drift" 'BEGIN { split(d, v, " "); exit !(v[1] <= 0.1 && v[2] <= 0.1) }'; }
  check "look $name: the view then stays still for 2 s" -m "it swung by $drift degrees (yaw, pitch)" _still
}
TURN=$(awk -v n=$MOVES -v s=$STEP -v k=$SENSITIVITY 'BEGIN { printf "%.2f\n", n * s * k }')
# Xwayland asks sway for the lock on a warp of the grabbed pointer with no cursor shown; on a busy
# machine that once came only after the first 50 moves had gone to sway's free cursor, not to the
# view. The pointer was clicked off the window's centre, so until the lock holds, the game reads a
# step as the way from the centre to sway's cursor: it holds once a step there and back reads as
# exactly that.
_step_seen() {
  local mark
  mark=$(trace_lines)
  _moved() { [ "$(motion_since "$mark")" != "0 0" ]; }
  pointer "move $1 $2" && wait_until 10 _moved && wait_until 10 _settled && [ "$(motion_since "$mark")" = "$1 $2" ]
}
_locked() { wait_until 10 pointer_grabbed && _step_seen 10 10 && _step_seen -10 -10; }
wait_locked() { check "$1: the pointer is held and locked while playing" wait_until 60 _locked; }
wait_locked look
look right $STEP 0 "-$TURN" 0
look left "-$STEP" 0 "$TURN" 0
look down 0 $STEP 0 "-$TURN"
look up 0 "-$STEP" 0 "$TURN"

# --- Pacing while playing ----------------------------------------------------------------------
# The output refreshes 60 times a second, which Xwayland reports: the game draws no faster. Intervals
# between frames shown, as latency_bench takes them; the rate over them may exceed the cap only by
# what the pacer's timing adds over so many frames.
CAP=60 PACED_FRAMES=120
mark=$(trace_lines)
_paced() { [ "$(awk -v mark="$mark" 'NR > mark && $1 == "frame"' "$TRACE" | wc -l)" -gt $PACED_FRAMES ]; }
if wait_until 60 _paced; then
  # The shown times of the first PACED_FRAMES + 1 frames since, and the intervals between them.
  shown=$(awk -v mark="$mark" -v n=$PACED_FRAMES 'NR > mark && $1 == "frame" && k++ <= n { print $3 }' "$TRACE")
  rate=$(printf '%s\n' "$shown" | awk -v n=$PACED_FRAMES 'NR == 1 { first = $1 } { last = $1 } END { printf "%.1f\n", n * 1e9 / (last - first) }')
  read -r median p99 < <(printf '%s\n' "$shown" | awk 'NR > 1 { printf "%.3f\n", ($1 - previous) / 1e6 } { previous = $1 }' \
    | sort -n | awk -v n=$PACED_FRAMES '{ d[NR] = $1 } END { print d[int((n + 1) / 2)], d[int(0.99 * n + 0.999)] }')
  PACING="frame interval median $median ms, 99th percentile $p99 ms, $rate frames a second over $PACED_FRAMES"
  check "pacing: $PACING, within the cap of $CAP" below "$rate" $((CAP + 3))
else
  fail "pacing: fewer than $PACED_FRAMES frames in 60 s"
fi

# --- SPACE and ESC through the compositor's virtual keyboard ----------------------------------
# A tap fires at the least speed; held a second it charges, and fires faster.
shots=$(count_of "$SHOT")
keys -k space
if wait_until 30 _more_than "$SHOT" "$shots"; then
  tapped=$(last_speed) shots=$(count_of "$SHOT")
  keys -P space -s 1000 -p space
  if wait_until 30 _more_than "$SHOT" "$shots"; then
    held=$(last_speed)
    check "keys: SPACE held a second charges (a shot at $held units a second, a tap's at $tapped)" above "$held" "$tapped"
  else
    fail "keys: SPACE held and let go fired nothing"
  fi
else
  fail "keys: a tap on SPACE fired nothing"
fi
# ESC pauses; the pointer is the desktop's again: no grab, and it moves over the window, where the
# menu draws its cursor (a pointer still locked would not move).
pauses=$(count_of "$PAUSED")
keys -k Escape
if check "keys: ESC pauses" wait_until 30 _more_than "$PAUSED" "$pauses"; then
  check "keys: ESC frees the pointer" wait_until 30 pointer_free
  # Xwayland's pointer agrees with sway's again only some motion after a lock ends: moved there until
  # the menu's arrow shows where the pointer went (a locked pointer never gets there).
  _arrow_follows() { pointer_to $CURSOR_X $CURSOR_Y && local f && f=$(snap cursor-free) && cursor_shown "$f"; }
  check "keys: the free pointer moves over the menu" -s "$WORKDIR/cursor-free.png" wait_until 30 _arrow_follows
fi
resumes=$(count_of "$RESUMED")
keys -k Escape
check "keys: ESC again plays on, the pointer held" wait_until 30 eval '_more_than "$RESUMED" $resumes && pointer_grabbed'

# --- The focus to another workspace ------------------------------------------------------------
# Within 200 ms of sway's switch play pauses, and the pointer is free; keys typed then reach xev
# there, not the game.
xev_count() { grep -c "^$1 event" "$XEV_LOG" 2>/dev/null || true; }
_xev_past() { [ "$(xev_count "$1")" -gt "$2" ]; }
if wait_until 30 eval '[ "$(count_of "$RESUMED")" -gt 0 ] && pointer_grabbed'; then
  pauses=$(count_of "$PAUSED") mark=$(trace_lines) presses=$(xev_count KeyPress) motions=$(xev_count MotionNotify)
  # sway answers once it has switched: the pause is timed from its answer; the time from before
  # swaymsg started (which adds starting it as the session's user) is told too.
  asked=${EPOCHREALTIME/./}
  as_user swaymsg workspace 2 >/dev/null
  switched=${EPOCHREALTIME/./}
  while ! _more_than "$PAUSED" "$pauses" && [ "${EPOCHREALTIME/./}" -lt $((switched + 30000000)) ]; do sleep 0.005; done
  seen=${EPOCHREALTIME/./}
  PAUSE_MS=$(((seen - switched) / 1000)) ASKED_MS=$(((seen - asked) / 1000))
  check "focus: another workspace pauses the game within 200 ms (${PAUSE_MS} ms after sway switched, $ASKED_MS ms after swaymsg started)" \
    [ "$PAUSE_MS" -le 200 ]
  check "focus: the pointer is free" wait_until 30 pointer_free
  keys xyz
  check "focus: keys typed then reach xev" -m "$(($(xev_count KeyPress) - presses)) key presses" wait_until 30 _xev_past KeyPress $((presses + 2))
  read -r xx xy xw xh < <(view_field "$XEV_TITLE" x y w h)
  pointer "to $((xx + xw / 2)) $((xy + xh / 2)) $OUTPUT_W $OUTPUT_H" "move 5 5"
  check "focus: the pointer moves over xev" wait_until 30 _xev_past MotionNotify "$motions"
  _no_keys_for_game() { ! awk -v mark="$mark" 'NR > mark && $1 == "input" && $3 == "key"' "$TRACE" | grep -q .; }
  check "focus: the game sees none of those keys" -m "$(awk -v mark="$mark" 'NR > mark && $3 == "key"' "$TRACE" | head -3)" _no_keys_for_game
  as_user swaymsg workspace 1 >/dev/null
  check "focus: back on workspace 1, the game has the focus" wait_until 30 view_is "$GAME_TITLE" focused true
else
  fail "focus: not playing with the pointer held"
fi

# --- F11 fills the output, and back ------------------------------------------------------------
keys -k F11
check "F11: the window fills the ${OUTPUT_W}x$OUTPUT_H output" -m "$(view_field "$GAME_TITLE" fullscreen w h)" \
  wait_until 30 view_is "$GAME_TITLE" "fullscreen w h" "1 $OUTPUT_W $OUTPUT_H"
keys -k F11
check "F11 again: back to 800x600" -m "$(view_field "$GAME_TITLE" fullscreen w h)" \
  wait_until 30 view_is "$GAME_TITLE" "fullscreen w h" "0 800 600"

# --- Closed through the compositor -------------------------------------------------------------
# close_by_sway WHAT: sway's kill asks the window to close (WM_DELETE_WINDOW): exit status 0, and the
# best score kept in its file (the untimed game's, as these games play without time limits).
close_by_sway() {
  as_user swaymsg "[title=\"$GAME_TITLE\"] kill" >/dev/null
  wait_exit 60
  check "$1: swaymsg kill ends the game with status 0" -m "exit status $GAME_STATUS" [ "$GAME_STATUS" = 0 ]
  check "$1: the best score is kept" -m "high-untimed.score holds '$(cat "$WORKDIR/high-untimed.score" 2>&1)'" \
    eval '[ "$(cat "$WORKDIR/high-untimed.score")" = 42 ] && log_has "$WORKDIR" "$(printf "$LOG_BEST_SCORE_SAVED" 42 high-untimed.score)"'
}
close_by_sway "close"

# --- Inverted look, in a second game -----------------------------------------------------------
WORKDIR=$(make_workdir "$RUN_DIR")
printf '42' >"$WORKDIR/high-untimed.score"
if start_session_game "$WORKDIR" "invert_look = on" && click_button $NEW_CLICK_X $NEW_CLICK_Y "$LOG_NEW_GAME"; then
  wait_locked "inverted look"
  look "down, inverted" 0 $STEP 0 "$TURN"
  look "up, inverted" 0 "-$STEP" 0 "-$TURN"
  close_by_sway "inverted look, close"
else
  fail "inverted look: no game ($(tail -3 "$WORKDIR/stderr.txt"))"
fi

# The virtual pointer, given its end of input, ends as any program: a sanitizer build checks it then.
pointer_input=${POINTER_PROC[1]}
exec {pointer_input}>&-
wait "$POINTER_PID" 2>/dev/null
check "the virtual pointer ends cleanly" -m "$(cat "$SESSION/pointer.log")" eval '! grep -qE "$SANITIZER_REPORT" "$SESSION/pointer.log"'

# What the note reports.
printf 'measured: %s\n' "${LOOK_REPORT[@]}" "pause on the focus leaving: $PAUSE_MS ms after sway switched ($ASKED_MS ms after swaymsg started)" "pacing: ${PACING:-none}"
e2e_end
