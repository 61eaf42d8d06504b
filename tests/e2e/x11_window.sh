#!/usr/bin/env bash
# The real app in a real X11 window (Xvfb), not headless: with the GL renderer forced and with the
# default choice, at 960x640 and 1280x800. A new game reaches its grass map; the map's shot has no
# seam lines at tile borders (no row or column of pixels darker than both its neighbours across
# the picture), and the app quits with status 0. Skipped, with a message, where Xvfb is missing.
source "$(dirname "$0")/lib/app.bash"
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "e2e x11 window: skipped: Xvfb is not installed (scripts/setup installs it)"
    exit 0
fi
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
# Under the sanitizers: the X11, D-Bus and GL libraries a window loads keep memory until exit, which
# LeakSanitizer reports as leaks; the game's own leaks are checked by the headless runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

display=""
for n in $(seq 120 160); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    display=":$n"
    break
done
[ -n "$display" ] || { echo "no free X display number"; exit 1; }
Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; [ -n "${ZV_KEEP:-}" ] || rm -rf "$work"' EXIT
# The server is up once its socket is there; it has no deadline but the test's own.
until [ -e "/tmp/.X11-unix/X${display#:}" ]; do
    kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
    sleep 0.1
done
export DISPLAY=$display

{ cat "$(dirname "$0")/lib/new_game.txt"; echo "shot grass"; echo "quit"; } > "$work/grass.txt"

status=0
for size in 960x640 1280x800; do
    for renderer in gl auto; do
        out="$work/$size-$renderer"
        mkdir -p "$out"
        code=0
        "$app" --size "$size" --renderer "$renderer" --fixed-step 16 --seed 3 --data-dir "$out/data" \
            --script "$work/grass.txt" --shot-dir "$out" > "$out/log" 2>&1 || code=$?
        used=$(grep -o "Engine: renderer [a-z0-9]*" "$out/log" | head -1 || true)
        if [ "$code" -ne 0 ]; then
            echo "$size $renderer: the app exited with $code"; tail -20 "$out/log"; status=1; continue
        fi
        [ -n "$used" ] || { echo "$size $renderer: the app ran no window renderer"; tail -20 "$out/log"; status=1; continue; }
        [ "$renderer" = gl ] && [ "$used" = "Engine: renderer software" ] && {
            echo "$size gl: the GL renderer was forced but the software one ran"; status=1; continue; }
        python3 "$src/tests/e2e/seams.py" "$out/grass.png" "$size $renderer (${used#Engine: renderer })" || status=1
    done
done
[ "$status" -eq 0 ] && echo "e2e x11 window: ok"
exit "$status"
