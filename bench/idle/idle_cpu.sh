#!/usr/bin/env bash
# Idle cost of the client against a bare SDL + GL loop paced the same way:
# each runs SECONDS (default 10) on its own virtual display, and the CPU time
# it used (user + system, from /proc) is printed beside the other's, with
# the frames each drew (its buffer swaps, counted by a preloaded counter:
# the client does not draw again a frame that would look the same).
# Run by hand from a Release build:
#   bench/idle/idle_cpu.sh build/rel [SECONDS]
# The client runs on its first screen, with the login host on loopback and
# an empty data folder, then standing in the local world (idle_world: the
# demo account logs in to a local world on loopback in the same process,
# which then stands for SECONDS and times itself), once as the world is,
# where water, a fire and a glow step their frames, and once with those
# taken out of the view, so that nothing in it moves. Nothing leaves the
# machine.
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

# Standing in the world (a name, then idle_world's extra arguments): prints
# the CPU seconds it used, scaled to SECONDS, and the frames it drew; or
# nothing when the login failed (its log's tail goes to stderr).
standing_in_world() {
  local name=$1; shift
  xvfb-run -a -s "-screen 0 1280x800x24" env VELMAR_SWAP_COUNT_FILE="$WORK/$name.swaps" LD_PRELOAD="$COUNTER" \
    "$STANDING" "$SECONDS_EACH" "$@" > "$WORK/$name.out" 2>&1 || true
  local line
  line=$(sed -nE 's/^standing ([0-9.]+) s CPU in ([0-9.]+) s, ([0-9]+) frames drawn$/\1 \2 \3/p' "$WORK/$name.out")
  if [[ -z $line ]]; then
    echo "$name: the demo login did not reach the world:" >&2
    tail -5 "$WORK/$name.out" >&2
    return 0
  fi
  awk -v s="$SECONDS_EACH" '{ printf "%.3f %d\n", $1 * s / $2, $3 }' <<<"$line"
}

export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
read -r client client_frames < <(cpu_of client "$CLIENT" --host 127.0.0.1 --data-dir "$WORK/data")
# The bare loop draws a window of the client's size, as its log gives it.
size=$(grep -o 'sw=[0-9]* sh=[0-9]*' "$WORK/client.out" | head -1 | tr -dc '0-9 ' || true)
read -r width height <<<"${size:-1280 720}"
read -r bare bare_frames < <(cpu_of bare "$BARE" $((SECONDS_EACH + 5)) "${width:-1280}" "${height:-720}")
standing="" standing_frames="" still="" still_frames=""
read -r standing standing_frames < <(standing_in_world standing) || true
read -r still still_frames < <(standing_in_world still --still) || true
echo "window ${width:-1280}x${height:-720}"
# Seconds of CPU and frames drawn for one program.
report() {
  awk -v name="$1" -v c="$2" -v f="$3" -v s="$SECONDS_EACH" \
    'BEGIN { printf "%-34s %8.3f s CPU in %s s, %6d frames drawn\n", name, c, s, f }'
}
report "client, first screen" "$client" "$client_frames"
[[ -n $standing ]] && report "client, standing in the world" "$standing" "$standing_frames"
[[ -n $still ]] && report "client, standing, nothing moving" "$still" "$still_frames"
report "bare SDL clear and swap" "$bare" "$bare_frames"
# One client run against the bare loop.
ratio() {
  [[ -n $2 ]] && awk -v name="$1" -v c="$2" -v b="$bare" 'BEGIN { if (b > 0) printf "ratio, %s %.2f\n", name, c / b }'
  return 0
}
ratio "first screen" "$client"
ratio "standing in the world (water, fire, a glow step)" "$standing"
ratio "standing, nothing moving (target <= 1.3)" "$still"
