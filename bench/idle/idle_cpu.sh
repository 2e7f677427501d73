#!/usr/bin/env bash
# Idle cost of the client against a bare SDL + GL loop paced the same way:
# each runs SECONDS (default 10) on its own virtual display, and the CPU time
# it used (user + system, from /proc) is printed beside the other's, in
# total and per frame. Run by hand from a Release build:
#   bench/idle/idle_cpu.sh build/rel [SECONDS]
# The client starts on its first screen with the login host on loopback and
# an empty data folder, so nothing leaves the machine.
set -euo pipefail
BUILD=${1:?usage: idle_cpu.sh BUILD_DIR [SECONDS]}
SECONDS_EACH=${2:-10}
CLIENT="$BUILD/src/desktop/velmar"
BARE="$BUILD/bench/idle/bare_idle_loop"
for program in "$CLIENT" "$BARE"; do
  [[ -x "$program" ]] || { echo "missing $program (build it first)" >&2; exit 1; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
TICKS=$(getconf CLK_TCK)

# Runs a program under Xvfb for SECONDS_EACH and prints its CPU seconds.
cpu_of() {
  local name=$1; shift
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    "$@" > "'"$WORK"'/'"$name"'.out" 2>&1 &
    pid=$!
    sleep '"$SECONDS_EACH"'
    read -r -a stat < /proc/$pid/stat
    echo $(( stat[13] + stat[14] )) > "'"$WORK"'/'"$name"'.ticks"
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
  ' _ "$@"
  local ticks
  ticks=$(cat "$WORK/$name.ticks")
  awk -v t="$ticks" -v hz="$TICKS" 'BEGIN { printf "%.3f", t / hz }'
}

export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
client=$(cpu_of client "$CLIENT" --host 127.0.0.1 --data-dir "$WORK/data")
bare=$(cpu_of bare "$BARE" $((SECONDS_EACH + 5)))
printf "%-28s %8s s CPU in %s s\n" "client, first screen" "$client" "$SECONDS_EACH"
printf "%-28s %8s s CPU in %s s\n" "bare SDL clear and swap" "$bare" "$SECONDS_EACH"
awk -v c="$client" -v b="$bare" 'BEGIN { if (b > 0) printf "ratio %.2f (target <= 1.3)\n", c / b }'
