#!/usr/bin/env bash
# Idle cost of the client against a bare SDL + GL loop paced the same way:
# each runs SECONDS (default 10) on its own virtual display, and the CPU time
# it used (user + system, from /proc) is printed beside the other's, with
# the frames each drew (its buffer swaps, counted by a preloaded counter:
# the client does not draw again a frame that would look the same).
# Run by hand from a Release build:
#   bench/idle/idle_cpu.sh build/rel [SECONDS]
# The client runs twice: on its first screen, with the login host on
# loopback and an empty data folder, and standing in the local world
# (idle_world: the demo account logs in to a local world on loopback in the
# same process, then stands still for SECONDS, timing itself), so nothing
# leaves the machine.
set -euo pipefail
BUILD=${1:?usage: idle_cpu.sh BUILD_DIR [SECONDS]}
SECONDS_EACH=${2:-10}
CLIENT="$BUILD/src/desktop/velmar"
BARE="$BUILD/bench/idle/bare_idle_loop"
STANDING="$BUILD/bench/idle/idle_world"
COUNTER="$BUILD/bench/idle/libvelmar_swap_counter.so"
for program in "$CLIENT" "$BARE" "$STANDING" "$COUNTER"; do
  [[ -e "$program" ]] || { echo "missing $program (build it first)" >&2; exit 1; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
TICKS=$(getconf CLK_TCK)

# Runs a program under Xvfb for SECONDS_EACH; prints its CPU seconds and
# the frames it swapped in that time.
cpu_of() {
  local name=$1; shift
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    VELMAR_SWAP_COUNT_FILE="'"$WORK"'/'"$name"'.swaps" LD_PRELOAD="'"$COUNTER"'" \
      "$@" > "'"$WORK"'/'"$name"'.out" 2>&1 &
    pid=$!
    sleep '"$SECONDS_EACH"'
    read -r -a stat < /proc/$pid/stat
    echo $(( stat[13] + stat[14] )) > "'"$WORK"'/'"$name"'.ticks"
    od -An -t u8 "'"$WORK"'/'"$name"'.swaps" > "'"$WORK"'/'"$name"'.frames" 2>/dev/null || echo 0 > "'"$WORK"'/'"$name"'.frames"
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
  ' _ "$@"
  local ticks frames
  ticks=$(cat "$WORK/$name.ticks")
  frames=$(tr -d ' ' < "$WORK/$name.frames")
  awk -v t="$ticks" -v hz="$TICKS" -v f="${frames:-0}" 'BEGIN { printf "%.3f %d\n", t / hz, f }'
}

export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
read -r client client_frames < <(cpu_of client "$CLIENT" --host 127.0.0.1 --data-dir "$WORK/data")
# The bare loop draws a window of the client's size, as its log gives it.
size=$(grep -o 'sw=[0-9]* sh=[0-9]*' "$WORK/client.out" | head -1 | tr -dc '0-9 ' || true)
read -r width height <<<"${size:-1280 720}"
read -r bare bare_frames < <(cpu_of bare "$BARE" $((SECONDS_EACH + 5)) "${width:-1280}" "${height:-720}")
# Standing in the world: the program prints what it used while it stood.
xvfb-run -a -s "-screen 0 1280x800x24" env VELMAR_SWAP_COUNT_FILE="$WORK/standing.swaps" LD_PRELOAD="$COUNTER" \
  "$STANDING" "$SECONDS_EACH" > "$WORK/standing.out" 2>&1 || true
read -r standing standing_wall standing_frames < <(sed -nE \
  's/^standing ([0-9.]+) s CPU in ([0-9.]+) s, ([0-9]+) frames drawn$/\1 \2 \3/p' "$WORK/standing.out")
standing_size=$(grep -o 'sw=[0-9]* sh=[0-9]*' "$WORK/standing.out" | head -1 | tr -dc '0-9 ' || true)
echo "window ${width:-1280}x${height:-720}"
# Seconds of CPU and frames drawn for one program.
report() {
  awk -v name="$1" -v c="$2" -v f="$3" -v s="$SECONDS_EACH" \
    'BEGIN { printf "%-28s %8.3f s CPU in %s s, %6d frames drawn\n", name, c, s, f }'
}
report "client, first screen" "$client" "$client_frames"
if [[ -n ${standing:-} ]]; then
  # Scaled to SECONDS of standing, so that it reads beside the others.
  standing=$(awk -v c="$standing" -v w="$standing_wall" -v s="$SECONDS_EACH" 'BEGIN { printf "%.3f", c * s / w }')
  report "client, standing in world" "$standing" "$standing_frames"
  echo "  (window ${standing_size:-unknown}; $STANDING printed: $(head -c 200 <<<"$(grep '^standing' "$WORK/standing.out")"))"
else
  echo "client, standing in world: the demo login did not reach the world (see below)"
  tail -5 "$WORK/standing.out"
fi
report "bare SDL clear and swap" "$bare" "$bare_frames"
awk -v c="$client" -v b="$bare" 'BEGIN { if (b > 0) printf "ratio, first screen %.2f (target <= 1.3)\n", c / b }'
if [[ -n ${standing:-} ]]; then
  awk -v c="$standing" -v b="$bare" 'BEGIN { if (b > 0) printf "ratio, standing in world %.2f (target <= 1.3)\n", c / b }'
fi
