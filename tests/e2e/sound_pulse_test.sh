#!/usr/bin/env bash
# Plays the sound driver's run of cues through a PulseAudio server of its own, records the
# server's null sink, and checks the recording band by band (the bands of
# res/sounds/make-cues.sh): the hit sounds, then the paddle, and from then on the hit's band is
# silent; the chime sounds, then the buzz, and from then on the chime's band is silent. The hit
# is silent anyway after its first 50 ms, so its band shows only that it neither lingers nor
# comes back; the chime rings on for a second more unless the buzz cuts it off, so its band
# shows the cut. Prints a verdict; exits 0 on a pass, 1 on a failure, 77 when tools are missing.
#   tests/e2e/sound_pulse_test.sh SOUND_DRIVER [ARGUMENTS...]   (a command that starts it)
set -euo pipefail

[ $# -gt 0 ] || { echo "usage: sound_pulse_test.sh SOUND_DRIVER [ARGUMENTS...]" >&2; exit 2; }
for tool in pulseaudio pactl parecord sox; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
server_pid=
recorder_pid=
cleanup() {
    for pid in $recorder_pid $server_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Everything the server and its clients keep goes into the work directory, and they find the
# server only through PULSE_SERVER, so nothing autospawns another one.
export HOME=$work XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config
export PULSE_RUNTIME_PATH=$work/runtime PULSE_STATE_PATH=$work/state
export PULSE_SERVER=unix:$work/native

# -n loads no default modules: no hardware, no D-Bus, no X11. The server warns when run as
# root, as CI does, but runs as an ordinary per-user server. Without norewinds, each stream
# that starts rewinds the null sink, and the recording loses what came before it.
pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --realtime=no \
    --high-priority=no --disable-shm=yes \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$work/native" \
    --load="module-null-sink sink_name=cues rate=44100 channels=2 norewinds=1" \
    >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
    echo "FAIL: the PulseAudio server did not start"
    tail -n 20 "$work/server.log"
    exit 1
fi

recording=$work/cues.wav
# Without a short latency the recorder keeps its last two seconds buffered in the server,
# and they are lost when it stops.
parecord --device=cues.monitor --latency-msec=20 --rate=44100 --channels=1 --format=s16le \
    --file-format=wav "$recording" &
recorder_pid=$!
sleep 0.3
if ! timeout 60 "$@"; then
    echo "FAIL: sound_driver failed"
    exit 1
fi
sleep 0.3
kill -INT "$recorder_pid" 2>/dev/null || true
wait "$recorder_pid" || true
recorder_pid=
if [ ! -s "$recording" ]; then
    echo "FAIL: nothing was recorded"
    exit 1
fi

# The level of one band in 10 ms windows, one "start-time dB" line per window.
band_levels() {
    sox "$recording" -t dat - sinc -t 50 "$1" | awk '
        /^;/ { next }
        {
            window = int($1 / 0.01)
            if (window != current) {
                if (count > 0) emit()
                current = window; sum = 0; count = 0
            }
            sum += $2 * $2; count++
        }
        function emit() {
            printf "%.2f %.1f\n", current * 0.01, 10 * log(sum / count + 1e-20) / log(10)
        }
        END { if (count > 0) emit() }'
}
band_levels 3000-4500 >"$work/hit"
band_levels 450-800 >"$work/paddle"
band_levels 1050-2300 >"$work/correct"
band_levels 70-440 >"$work/wrong"

# Columns: time, then the levels of the hit, paddle, chime and buzz bands.
paste -d ' ' "$work/hit" "$work/paddle" "$work/correct" "$work/wrong" |
    awk '{ print $1, $2, $4, $6, $8 }' >"$work/levels"

# A band sounds above -30 dB and is silent below -55 dB; a cue sounds well above its own
# threshold and leaks into the other bands well below -55 dB, but its first and last
# milliseconds splash, so each silence is judged from 0.1 s after the cue that cut it.
verdict=$(awk '
    {
        t[NR] = $1; hit[NR] = $2; paddle[NR] = $3; chime[NR] = $4; buzz[NR] = $5
    }
    function onset(levels, from,    i) {
        for (i = from; i <= NR; i++) if (levels[i] > -30) return i
        return 0
    }
    function loudest(levels, from, to,    i, top) {
        top = -200
        for (i = from; i <= to && i <= NR; i++) if (levels[i] > top) top = levels[i]
        return top
    }
    END {
        h = onset(hit, 1)
        if (!h) { print "FAIL: the hit cue does not sound"; exit }
        p = onset(paddle, h)
        if (!p) { print "FAIL: the paddle cue does not sound after the hit"; exit }
        c = onset(chime, p)
        if (!c) { print "FAIL: the chime does not sound after the paddle"; exit }
        b = onset(buzz, c)
        if (!b) { print "FAIL: the buzz does not sound after the chime"; exit }
        if ((q = loudest(hit, p + 10, c - 2)) > -55) {
            printf "FAIL: the hit band is at %.1f dB after the paddle started\n", q; exit
        }
        if ((q = loudest(chime, b - 10, b - 1)) < -40) {
            printf "FAIL: the chime faded (%.1f dB) before the buzz could cut it\n", q; exit
        }
        if ((q = loudest(chime, b + 10, NR)) > -55) {
            printf "FAIL: the chime band is at %.1f dB after the buzz started\n", q; exit
        }
        printf "PASS: hit at %.2f s, paddle at %.2f s, chime at %.2f s, cut off by the buzz" \
            " at %.2f s\n", t[h], t[p], t[c], t[b]
    }' "$work/levels")
echo "$verdict"
[[ $verdict == PASS* ]]
