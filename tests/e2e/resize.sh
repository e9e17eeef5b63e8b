#!/usr/bin/env bash
# Resizing the window in play on a 4K screen, as a player dragging its edges does, through ten sizes
# again and again: what the GUI's fonts cost stays small whatever the screen's size, and no frame
# stalls while they are made.
# Usage: resize.sh BARRELS RUN_DIR [CLOSE_WINDOW]   (runs itself again under its own virtual display)
E2E_SCREEN=3840x2160x24
source "$(dirname "$0")/lib.sh"
e2e_begin "$0" "$@"
BARRELS=$(realpath "$1") RUN_DIR=$(realpath "$2")

# Window sizes a player meets on this screen, ten times over (RESIZES=200 for twenty: the same
# verdict in twice the time, some 100 s here). Each is held until the GUI has laid itself out anew
# (a quarter second after the game sees it) and drawn some frames after that, by the frames' own times.
SIZES=("800 600" "1024 768" "640 480" "1000 700" "900 650" "700 520" "960 720" "820 610" "1010 760" "720 540")
RESIZES=${RESIZES:-100}
HOLD_NS=350000000
# What the sizes' fonts may cost (a few MiB each), against all the steps a 4K screen can need (some
# 170 MiB); and a frame's work, against the median frame.
MAX_GROWTH_MIB=40
MAX_FRAME_RATIO=2

start_openbox
TRACE=$E2E_TMP/frames.txt
resident_kib() { awk '/^VmRSS:/{print $2}' "/proc/$GAME_PID/status"; }
# The time the game started drawing its newest frame, in the steady clock's nanoseconds.
last_frame_ns() { awk '$1 == "frame" {t = $2} END {print t}' "$TRACE"; }
_drawn_since() { [ "$(last_frame_ns)" -ge "$1" ] 2>/dev/null; }
# wait_briefly SECONDS COMMAND...: wait_until polling every 20 ms, for the many short waits here.
wait_briefly() {
  local deadline=$((SECONDS + $1)); shift
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.02
  done
}

resize_in_play() {
  # The sanitizer build holds freed memory back for a while (its quarantine, 256 MiB at most), which
  # would count here as grown; without it, freed memory is reused at once as in the plain build.
  launch "$BARRELS" "$(make_workdir "$RUN_DIR")" BARRELS_FRAME_TRACE="$TRACE" ASAN_OPTIONS=quarantine_size_mb=0 || return
  wait_picture 60 menu menu_shown || { fail_shot "no menu" "$WORKDIR/menu.png"; return; }
  press_gui_button $NEW_X $NEW_Y "$LOG_NEW_GAME" || { fail "New: no new game in Ogre.log"; return; }
  _playing() { hud_shown "$1" && menu_hidden "$1"; }
  wait_picture 60 playing _playing || { fail_shot "New: no play" "$WORKDIR/playing.png"; return; }

  local first_line start_kib end_kib i size
  first_line=$(($(wc -l <"$TRACE") + 1))
  start_kib=$(resident_kib)
  for ((i = 0; i < RESIZES; i++)); do
    size=${SIZES[i % ${#SIZES[@]}]}
    # shellcheck disable=SC2086  # "W H"
    xdotool windowsize "$WINDOW" $size
    _sized() { [ "$(window_size "$WINDOW")" = "$size" ]; }
    wait_briefly 30 _sized || { fail "resize $i: the window is $(window_size "$WINDOW"), not $size"; return; }
    wait_briefly 30 _drawn_since $(($(last_frame_ns) + HOLD_NS)) || { fail "resize $i: no frames at $size"; return; }
  done
  end_kib=$(resident_kib)
  # The pointer is held only in play: the resizes never paused the game.
  check "still in play after the resizes" pointer_grabbed

  local growth
  growth=$(awk -v a="$start_kib" -v b="$end_kib" 'BEGIN{printf "%.1f", (b - a) / 1024}')
  check "$RESIZES resizes in play on a $E2E_SCREEN screen: resident memory grew $growth MiB, under $MAX_GROWTH_MIB" \
    below "$growth" $MAX_GROWTH_MIB

  # The frames from the first resize on, each from its drawing's start to the next's, with the
  # processor time the drawing thread spent on it: the game's own work, which a machine busy with
  # other programs does not lengthen (in frames that made nothing, waits of 90 to 180 ms were seen
  # here). A frame's work is held to twice the median frame; the wall times are printed beside.
  tail -n +"$first_line" "$TRACE" | awk '$1 == "frame" {if (t) print ($2 - t) / 1e6, ($4 - c) / 1e6; t = $2; c = $4}' \
    >"$E2E_TMP/play-frames.txt"
  local count median longest work
  count=$(wc -l <"$E2E_TMP/play-frames.txt")
  median=$(cut -d' ' -f1 "$E2E_TMP/play-frames.txt" | sort -n | sed -n "$(((count + 1) / 2))p")
  longest=$(cut -d' ' -f1 "$E2E_TMP/play-frames.txt" | sort -n | tail -n 1)
  work=$(cut -d' ' -f2 "$E2E_TMP/play-frames.txt" | sort -n | tail -n 1)
  echo "$count frames in play: median $median ms, longest $longest ms, most work in one $work ms"
  # The sanitizer build slows the drawing of glyphs far more than a frame's other work (a frame of
  # 77 ms of work was seen there once): the bound is the plain build's, and the figure is printed.
  if ldd "$BARRELS" | grep -q libasan; then
    echo "sanitizer build: the longest frame's work is not held to the bound"
  else
    check "no frame in play works over $MAX_FRAME_RATIO times the median frame ($work ms, median $median ms)" \
      below "$work" "$median * $MAX_FRAME_RATIO"
  fi
}

resize_in_play
e2e_end
