#!/usr/bin/env bash
# Whole-process figures of the real program in a real X server (Xvfb):
#  - time from the start of the process to its first painted frame (best and median of runs),
#    as bench/first_frame_watch sees it through the X server;
#  - CPU use, in % of one core, of the program and of the X server while the game plays for
#    a while at the field's own size and at 1920 x 1080;
#  - the program's peak resident memory.
#   bench/process_bench.sh [PROGRAM] [SECONDS]   (defaults: build/default/mathwall2, 20)
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/default/mathwall2}")
seconds=${2:-20}
display=":$(( $$ % 300 + 500 ))"
work=$(mktemp -d)
export DISPLAY=$display
unset QT_QPA_PLATFORM

Xvfb "$display" -screen 0 2560x1440x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

ticks() {  # user + system time of a process, in clock ticks
  awk '{print $14 + $15}' "/proc/$1/stat"
}
hz=$(getconf CLK_TCK)

# Start-up: from the exec to the first frame the X server is given, over several
# cold-cache-free runs; the watcher starts the program, times it and ends it.
watch="$(dirname "$program")/bench/first_frame_watch"
if [ ! -x "$watch" ]; then
  echo "$watch is missing: it is built with the benchmarks where libxcb-damage0-dev is installed" >&2
  exit 1
fi
times=()
for _ in 1 2 3 4 5 6 7; do
  if ! time_us=$("$watch" "$program" 2>"$work/watch.log"); then
    cat "$work/watch.log" >&2
    exit 1
  fi
  times+=("$time_us")
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "first frame after start: best $(( sorted[0] / 1000 )).$(( sorted[0] % 1000 / 100 )) ms," \
     "median $(( sorted[3] / 1000 )).$(( sorted[3] % 1000 / 100 )) ms"

# Playing: CPU of the program and of the X server, at two window sizes.
"$program" >/dev/null 2>&1 &
game=$!
for _ in $(seq 100); do xdotool search --onlyvisible --name 'Mathwall２' >/dev/null 2>&1 && break; sleep 0.05; done
main=$(xdotool search --onlyvisible --name 'Mathwall２' | head -1)
for size in "684 441" "1920 1080"; do
  # shellcheck disable=SC2086
  xdotool windowsize --sync "$main" $size
  sleep 1
  g0=$(ticks "$game"); x0=$(ticks "$xvfb"); t0=$(date +%s%N)
  sleep "$seconds"
  g1=$(ticks "$game"); x1=$(ticks "$xvfb"); t1=$(date +%s%N)
  wall=$(( (t1 - t0) / 1000000 ))
  awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v hz="$hz" -v ms="$wall" -v size="$size" 'BEGIN {
    printf "playing at %s for %.0f s: program %.2f %% of one core, X server %.2f %%\n",
      size, ms / 1000, 100 * g / hz / (ms / 1000), 100 * x / hz / (ms / 1000) }'
done
echo "peak resident memory: $(awk '/VmHWM/ {printf "%.1f MiB", $2 / 1024}' "/proc/$game/status")"
