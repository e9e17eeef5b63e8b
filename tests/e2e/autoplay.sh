#!/usr/bin/env bash
# The auto-player plays the real game set to charge between taps, each shot two zero-length taps of
# SPACE through XTest: it clears the first level, and every shot it made is one the game fired. It
# aims by the wall clock, reading the charge bar, so a loaded machine costs it shots: the clock is
# off, so that only its aim, not its pace, decides whether a level is cleared.
# Usage: autoplay.sh BARRELS RUN_DIR [CLOSE_WINDOW]   (runs itself again under its own virtual display)
source "$(dirname "$0")/lib.sh"
e2e_begin "$0" "$@"
BARRELS=$(realpath "$1") RUN_DIR=$(realpath "$2")

WORKDIR=$(make_workdir "$RUN_DIR")
printf 'charging = tap\ntime_limits = none\n' >"$WORKDIR/settings.cfg"
start_game "$BARRELS" "$WORKDIR"
# The auto-player accepts the dialog itself, plays for about a minute and quits through the menu.
# Every shot told (the charge the bar showed, and after how long), so that a level not cleared says why:
# once, in a loaded sanitizer run, shot after shot waited its longest hold without the bar showing
# the charge wanted.
"$E2E_AUTOPLAYER" --tap --verbose --workdir "$WORKDIR" --seconds 60 >"$WORKDIR/autoplayer.out" 2>&1
PLAYER_STATUS=$?
wait_exit 60
cat "$WORKDIR/autoplayer.out"
check "the auto-player ends well" -m "status $PLAYER_STATUS" [ "$PLAYER_STATUS" = 0 ]
check "the game ends cleanly" -m "exit status $GAME_STATUS" [ "$GAME_STATUS" = 0 ]
cleared=$(grep -cE -- "$(log_pattern "$LOG_LEVEL_CLEARED")" "$WORKDIR/Ogre.log")
check "charging by taps, a level is cleared" -m "$cleared cleared" [ "$cleared" -ge 1 ]
fired=$(grep -cE -- "$(log_pattern "$LOG_SHOT_FIRED")" "$WORKDIR/Ogre.log")
shots=$(sed -n 's/^autoplayer: levels cleared [0-9]*, shots \([0-9]*\),.*/\1/p' "$WORKDIR/autoplayer.out")
check "each pair of taps fired one shot" -m "the auto-player shot $shots times, the game fired $fired" \
  [ "$fired" = "$shots" ]
e2e_end
