#!/usr/bin/env bash
# The Linux Standalone in a JACK graph, with a real JACK server on its dummy
# driver (no sound card needed), all private to this run: its own server
# name, home, runtime folder and X display. With JACK chosen in its settings
# file, the Standalone must come up as a JACK client with two outputs wired to
# the system's playback, play the TEST 808 note at the renderer's pitch and
# level into a recorder, keep playing when the server's buffer size changes,
# survive the server stopping mid-note, and rejoin a server started again at
# another rate and buffer size. A second Standalone gets a client name of its own.
# Usage: test-jack.sh (BUILD_DIR as for the other scripts)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
standalone="$build_dir/Brumora_artefacts/Release/Standalone/Brumora"
render="$build_dir/brumora-render"
check="$build_dir/brumora-recording-check"

fail() { echo "test-jack: $*" >&2; exit 1; }

for tool in jackd jack_wait jack_lsp jack_rec jack_bufsize xdotool Xvfb; do
    command -v "$tool" >/dev/null || fail "$tool missing (run scripts/setup.sh)"
done
for program in "$standalone" "$render" "$check"; do
    [ -x "$program" ] || fail "$program not built (run scripts/build.sh)"
done
standalone=$(realpath "$standalone")

work=$(mktemp -d "${TMPDIR:-/tmp}/brumora-jack.XXXXXX")
pids=()
stop_all() {
    # Only what this script started, newest first.
    for (( i = ${#pids[@]} - 1; i >= 0; i-- )); do
        kill "${pids[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap stop_all EXIT

export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
export JACK_DEFAULT_SERVER="brumora-test-$$" JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
mkdir -p "$HOME/.config" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

jackd_pid=""
start_server() { # RATE PERIOD
    jackd --no-realtime -d dummy -r "$1" -p "$2" >>"$work/jackd.log" 2>&1 &
    jackd_pid=$!
    pids+=("$jackd_pid")
    jack_wait -w -t 10 >/dev/null 2>&1 || fail "the JACK server did not start: $(tail -3 "$work/jackd.log")"
}

stop_server() {
    kill "$jackd_pid"
    wait "$jackd_pid" 2>/dev/null || true
}

# Waits up to 15 s for a client's two output ports; prints the client's name.
wait_for_client() { # NAME-PATTERN
    for _ in $(seq 150); do
        local ports
        ports=$(jack_lsp 2>/dev/null | grep -E "^$1:out_[0-9]+$" || true)
        if [ "$(echo "$ports" | grep -c .)" -ge 2 ]; then
            echo "$ports" | head -1 | cut -d: -f1
            return 0
        fi
        sleep 0.1
    done
    return 1
}

alive() { kill -0 "$1" 2>/dev/null; }

# Records both outputs of the client while the note plays and compares the
# recording with the renderer's file of the same note at the server's rate.
record_and_check() { # NAME SECONDS RATE
    jack_rec -f "$work/$1.wav" -d "$2" -b 24 Brumora:out_1 Brumora:out_2 >"$work/$1.log" 2>&1 \
        || fail "$1: recording failed: $(tail -3 "$work/$1.log")"
    [ -f "$work/reference-$3/Default - C1.wav" ] \
        || "$render" --notes C1 --sample-rate "$3" --out "$work/reference-$3" >/dev/null 2>&1 \
        || fail "the renderer failed"
    echo "test-jack: $1"
    "$check" "$work/$1.wav" "$work/reference-$3/Default - C1.wav" | sed 's/^/    /' \
        || fail "$1: the recorded note differs from the renderer's"
}

echo "test-jack: starting a private JACK server on the dummy driver (48 kHz, 256 frames)"
start_server 48000 256

echo "test-jack: starting a private X display"
Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

# JACK chosen in Options and saved, as the Standalone writes it.
cat >"$HOME/.config/Brumora.settings" <<'SETTINGS'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName=""/>
  </VALUE>
</PROPERTIES>
SETTINGS

echo "test-jack: the Standalone with JACK chosen comes up as a JACK client with two outputs"
"$standalone" >"$work/standalone.log" 2>&1 &
brumora_pid=$!
pids+=("$brumora_pid")
client=$(wait_for_client Brumora) || fail "no Brumora client on the server: $(jack_lsp 2>&1 | tr '\n' ' ')"
[ "$client" = "Brumora" ] || fail "the client is called $client"
outputs=$(jack_lsp | grep -c '^Brumora:')
[ "$outputs" -eq 2 ] || fail "Brumora has $outputs ports, not its two outputs"
for channel in 1 2; do
    jack_lsp -c "Brumora:out_$channel" | grep -qx "   system:playback_$channel" \
        || fail "Brumora:out_$channel is not wired to system:playback_$channel"
done

# The window at 100 % (a private home): the TEST 808 button's middle is at
# (975, 120) in the window's 1200 x 730 layout, which sits in the window's
# bottom, between equal side borders.
window=$(xdotool search --sync --onlyvisible --name '^Brumora$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
border=$(( (WIDTH - 1200) / 2 ))
button_x=$(( X + border + 975 ))
button_y=$(( Y + HEIGHT - border - 730 + 120 ))

echo "test-jack: TEST 808 pressed, its outputs recorded at 48 kHz, 256 frames"
jack_rec -f "$work/first.wav" -d 3 -b 24 Brumora:out_1 Brumora:out_2 >"$work/first.log" 2>&1 &
recorder=$!
pids+=("$recorder")
sleep 0.3
xdotool mousemove "$button_x" "$button_y" click 1
wait "$recorder" || fail "recording failed: $(tail -3 "$work/first.log")"
"$render" --notes C1 --sample-rate 48000 --out "$work/reference-48000" >/dev/null 2>&1 || fail "the renderer failed"
echo "test-jack: the first note"
"$check" "$work/first.wav" "$work/reference-48000/Default - C1.wav" | sed 's/^/    /' \
    || fail "the recorded note differs from the renderer's"

echo "test-jack: the server's buffer size changes to 1024 frames while it plays"
jack_bufsize 1024 >/dev/null
record_and_check "after the buffer size change" 2.2 48000

echo "test-jack: a second Standalone on the same server gets a client name of its own"
"$standalone" >"$work/second.log" 2>&1 &
second_pid=$!
pids+=("$second_pid")
second=$(wait_for_client 'Brumora-[0-9]+') || fail "the second Standalone has no client of its own: $(jack_lsp | tr '\n' ' ')"
echo "    second client: $second"
kill "$second_pid"
wait "$second_pid" 2>/dev/null || true

echo "test-jack: the server stops mid-note; the Standalone keeps running"
stop_server
sleep 1.5
alive "$brumora_pid" || fail "the Standalone ended with the server: $(tail -5 "$work/standalone.log")"

echo "test-jack: the server starts again at 44.1 kHz, 512 frames; the Standalone rejoins and plays"
start_server 44100 512
wait_for_client Brumora >/dev/null || fail "the Standalone did not rejoin the server"
alive "$brumora_pid" || fail "the Standalone ended"
record_and_check "after rejoining" 2.2 44100

echo "test-jack: passed"
