#!/usr/bin/env bash
# Whole-process figures of the real program beside those of bench/floor_window, the least a Qt
# Widgets program does for the same job, measured in the same run, as ratios:
#  - the time from the start of the process to its first painted frame, as bench/first_frame_watch
#    sees it through the X server;
#  - CPU use, in % of one core, of the program and of the X server while playing for a while at
#    684 x 441, 1280 x 1024 and 1920 x 1080 (the window resized from outside);
#  - peak resident memory (VmHWM) after playing at 684 x 441, and after playing at all three
#    sizes, the last 1920 x 1080.
# The program and the floor take turns, a round at a time, every start on an X server (Xvfb) of
# its own. The program turns off shared-memory images for itself (QT_XCB_NO_MITSHM=1), so the
# floor is measured both at Qt's defaults, the yardstick, and with that setting.
#   bench/process_bench.sh [-r ROUNDS] [-s SECONDS] [PROGRAM]
#     ROUNDS (5) rounds; SECONDS (20) of play at each size;
#     PROGRAM (build/default/mathwall2), whose build holds bench/first_frame_watch and
#     bench/floor_window.
set -euo pipefail

usage() {
    echo "usage: $0 [-r ROUNDS] [-s SECONDS] [PROGRAM]" >&2
    exit 2
}
fail() {
    echo "process_bench: $*" >&2
    exit 1
}

rounds=5
seconds=20
while getopts r:s:h option; do
    case $option in
        r) rounds=$OPTARG ;;
        s) seconds=$OPTARG ;;
        *) usage ;;
    esac
done
shift $((OPTIND - 1))
[ $# -le 1 ] || usage
[[ $rounds =~ ^[1-9][0-9]*$ ]] || fail "ROUNDS must be a whole number above 0, not '$rounds'"
[[ $seconds =~ ^[1-9][0-9]*$ ]] || fail "SECONDS must be a whole number above 0, not '$seconds'"

cd "$(dirname "$0")/.."
for tool in Xvfb xdotool awk sort; do
    command -v "$tool" >/dev/null ||
        fail "$tool is missing (Debian: apt-get install xvfb xdotool gawk coreutils)"
done
program=$(realpath -e "${1:-build/default/mathwall2}" 2>/dev/null) ||
    fail "${1:-build/default/mathwall2} is missing: build the program first"
watch="$(dirname "$program")/bench/first_frame_watch"
floor="$(dirname "$program")/bench/floor_window"
[ -x "$watch" ] ||
    fail "$watch is missing: it is built with the benchmarks where libxcb-damage0-dev is installed"
[ -x "$floor" ] || fail "$floor is missing: it is built with the benchmarks"
[ -r /proc/self/task/$$/schedstat ] ||
    fail "this kernel gives no /proc/PID/task/TID/schedstat to read CPU time from"

unset QT_QPA_PLATFORM QT_XCB_NO_MITSHM
# Figures with decimal points, whatever the user's locale.
awk() { LC_ALL=C command awk "$@"; }
sort() { LC_ALL=C command sort "$@"; }
work=$(mktemp -d)
figures=$work/figures
: >"$figures"
xvfb=""
player=""
cleanup() {
    for pid in $player $xvfb; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

variants=(program floor floor_noshm)
declare -A label=([program]="program" [floor]="floor" [floor_noshm]="floor, QT_XCB_NO_MITSHM=1")
declare -A title=([program]="Mathwall２" [floor]="^floor_window\$" [floor_noshm]="^floor_window\$")

# Runs a command in the environment of a variant; called in a subshell (a command substitution,
# or in the background, where the program then has the pid that $! gives).
in_variant() {  # VARIANT COMMAND...
    if [ "$1" = floor_noshm ]; then
        export QT_XCB_NO_MITSHM=1
    fi
    shift
    exec "$@"
}
binary() {  # VARIANT
    if [ "$1" = program ]; then echo "$program"; else echo "$floor"; fi
}

alive() {  # PID: true while the process runs, and not once it has ended and is not yet waited for
    local state
    state=$(sed 's/.*) //' /proc/"$1"/stat 2>/dev/null) && [ "${state%% *}" != Z ]
}
start_x() {
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 2560x1440x24 -nolisten tcp 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 400); do
        [ -s "$work/display" ] && break
        alive "$xvfb" || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
        sleep 0.025
    done
    [ -s "$work/display" ] || fail "Xvfb did not become ready within 10 s"
    DISPLAY=":$(<"$work/display")"
    export DISPLAY
}
end() {  # PID: asks the process to end, and makes it after 2 s
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 200); do
        alive "$1" || break
        sleep 0.01
    done
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
stop_x() {
    end "$xvfb"
    xvfb=""
}

cpu_ns() {  # PID: CPU time of all its threads, in nanoseconds
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'
}
peak_mib() {  # PID
    awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' /proc/"$1"/status
}
note() {  # VARIANT FIGURE VALUE
    echo "$1 $2 $3" >>"$figures"
}

# Xvfb (xorg-server 21.1), when a client's connection breaks while another connects, can shut
# the new connection down with the old one; the program then ends at once, unable to connect.
# Such a start is made again on a fresh server, up to three times in all.
cut_off() {  # LOG: true if the start that wrote LOG could not connect to the X server
    grep -q "could not connect to display" "$1"
}

first_frame() {  # VARIANT [discard]
    local us attempt
    for attempt in 1 2 3; do
        start_x
        us=$(in_variant "$1" "$watch" "$(binary "$1")" 2>"$work/watch.log") && break
        stop_x
        if [ "$attempt" = 3 ] || ! cut_off "$work/watch.log"; then
            cat "$work/watch.log" >&2
            fail "${label[$1]} showed no first frame"
        fi
    done
    stop_x
    [ $# -gt 1 ] || note "$1" first "$(awk -v us="$us" 'BEGIN { printf "%.1f", us / 1000 }')"
}

play() {  # VARIANT
    local window="" attempt
    for attempt in 1 2 3; do
        start_x
        in_variant "$1" "$(binary "$1")" >"$work/player.log" 2>&1 &
        player=$!
        for _ in $(seq 200); do
            window=$(xdotool search --onlyvisible --name "${title[$1]}" 2>/dev/null | head -1) ||
                true
            [ -n "$window" ] && break
            alive "$player" || break
            sleep 0.05
        done
        [ -n "$window" ] && break
        end "$player"
        player=""
        stop_x
        if [ "$attempt" = 3 ] || ! cut_off "$work/player.log"; then
            cat "$work/player.log" >&2
            fail "${label[$1]} showed no window"
        fi
    done
    # The whole window on the screen at every size, wherever the program put it.
    xdotool windowmove --sync "$window" 0 0
    for size in 684x441 1280x1024 1920x1080; do
        xdotool windowsize --sync "$window" "${size%x*}" "${size#*x}"
        # Past the start, or the resize and its whole-window repaint.
        sleep 1
        local p0 x0 t0 p1 x1 t1
        p0=$(cpu_ns "$player") x0=$(cpu_ns "$xvfb") t0=$(date +%s%N)
        sleep "$seconds"
        p1=$(cpu_ns "$player") x1=$(cpu_ns "$xvfb") t1=$(date +%s%N)
        alive "$player" || { cat "$work/player.log" >&2; fail "${label[$1]} ended"; }
        note "$1" "cpu_$size" "$(awk -v c=$((p1 - p0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.3f", 100 * c / t }')"
        note "$1" "x_$size" "$(awk -v c=$((x1 - x0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.3f", 100 * c / t }')"
        [ "$size" != 684x441 ] || note "$1" peak_684x441 "$(peak_mib "$player")"
    done
    note "$1" peak_1920x1080 "$(peak_mib "$player")"
    end "$player"
    player=""
    stop_x
}

# The libraries in the page cache before anything is timed.
for variant in "${variants[@]}"; do
    first_frame "$variant" discard
done
for round in $(seq "$rounds"); do
    echo "round $round of $rounds" >&2
    for variant in "${variants[@]}"; do
        first_frame "$variant"
    done
    for variant in "${variants[@]}"; do
        play "$variant"
    done
done

values() {  # VARIANT FIGURE: its values, in the order of the rounds
    awk -v v="$1" -v f="$2" '$1 == v && $2 == f { printf "%s%s", s, $3; s = " " }' "$figures"
}
stats() {  # VARIANT FIGURE: median, least, greatest
    awk -v v="$1" -v f="$2" '$1 == v && $2 == f { print $3 }' "$figures" | sort -g | awk '
        { a[NR] = $1 }
        END { print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2), a[1], a[NR] }'
}

machine=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
echo
echo "$rounds rounds, $seconds s of play at each size; $(nproc) × $machine; $(uname -r)"
echo "program: $program"
echo "median (least–greatest); ratios are the program's median ÷ the floor's median"
echo
echo "| figure | ${label[program]} | ${label[floor]} | ${label[floor_noshm]} | ÷ floor | ÷ floor, no MIT-SHM |"
echo "|---|---|---|---|---|---|"
declare -A name=(
    [first]="first frame after start, ms"
    [cpu_684x441]="CPU playing at 684 × 441, % of a core"
    [x_684x441]="X server CPU at 684 × 441, % of a core"
    [cpu_1280x1024]="CPU playing at 1280 × 1024, % of a core"
    [x_1280x1024]="X server CPU at 1280 × 1024, % of a core"
    [cpu_1920x1080]="CPU playing at 1920 × 1080, % of a core"
    [x_1920x1080]="X server CPU at 1920 × 1080, % of a core"
    [peak_684x441]="peak resident memory after playing at 684 × 441, MiB"
    [peak_1920x1080]="peak resident memory after playing up to 1920 × 1080, MiB"
)
declare -A digits=([first]=1 [cpu_684x441]=2 [x_684x441]=2 [cpu_1280x1024]=2 [x_1280x1024]=2
    [cpu_1920x1080]=2 [x_1920x1080]=2 [peak_684x441]=1 [peak_1920x1080]=1)
order=(first cpu_684x441 x_684x441 cpu_1280x1024 x_1280x1024 cpu_1920x1080 x_1920x1080
    peak_684x441 peak_1920x1080)
for figure in "${order[@]}"; do
    row="| ${name[$figure]}"
    declare -A median=()
    for variant in "${variants[@]}"; do
        read -r m lo hi < <(stats "$variant" "$figure")
        median[$variant]=$m
        row+=" | $(awk -v m="$m" -v lo="$lo" -v hi="$hi" -v d="${digits[$figure]}" \
            'BEGIN { printf "%.*f (%.*f–%.*f)", d, m, d, lo, d, hi }')"
    done
    for yardstick in floor floor_noshm; do
        row+=" | $(awk -v p="${median[program]}" -v f="${median[$yardstick]}" \
            'BEGIN { if (f > 0) printf "%.2f ×", p / f; else printf "–" }')"
    done
    echo "$row |"
done
echo
echo "every figure, round by round:"
for figure in "${order[@]}"; do
    for variant in "${variants[@]}"; do
        printf '  %-16s %-28s %s\n' "$figure" "${label[$variant]}" "$(values "$variant" "$figure")"
    done
done
