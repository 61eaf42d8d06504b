#!/usr/bin/env bash
# The real app, headless, from start to the title screen at two device sizes: a script taps each
# button of the title screen and the screens they open, and every shot must match its stored
# reference (tests/e2e/ref/<size>/<shot>.png) within a small per-pixel tolerance.
# With ZV_UPDATE_REFS=1 the shots replace the references instead.
source "$(dirname "$0")/lib/app.bash"

cat > "$work/title.txt" <<'SCRIPT'
# title screen, then each button and back
wait 300
shot title
# CREDITS opens the credits page; its close mark closes it
tap 0 270
wait 200
shot credits
tap 340 -210
wait 200
shot after_credits
# SETTINGS: flip the music toggle, then close
tap 170 90
wait 200
shot settings
tap -140 -110
wait 100
shot settings_music_off
tap 340 -210
wait 200
shot after_settings
# PLAY opens the save-slot window; its Main Menu button comes back
tap -170 90
wait 200
shot play
tap 0 235
wait 200
shot after_play
# CONTINUE without a last game does nothing
tap 0 185
wait 200
shot continue_disabled
quit
SCRIPT

shots="title credits after_credits settings settings_music_off after_settings play after_play continue_disabled"
status=0
for size in 960x640 1280x800; do
    mkdir -p "$work/$size"
    "$app" --headless --size "$size" --fixed-step 16 --seed 1 --data-dir "$work/data-$size" \
        --script "$work/title.txt" --shot-dir "$work/$size" > "$work/$size.log" 2>&1 \
        || { echo "app failed at $size"; cat "$work/$size.log"; exit 1; }
    grep -q "Engine initialised" "$work/$size.log" || { echo "no start-up at $size"; exit 1; }
    check_shots "$src" "$size" "$work/$size" $shots || status=1
done
# The screens the buttons open really differ from the title screen.
python3 "$src/tests/e2e/pngdiff.py" "$work/960x640/title.png" "$work/960x640/settings.png" >/dev/null \
    && { echo "settings shot shows the title screen"; status=1; }
cmp -s "$work/960x640/title.png" "$work/960x640/after_play.png" \
    || python3 "$src/tests/e2e/pngdiff.py" "$work/960x640/title.png" "$work/960x640/after_play.png" >/dev/null \
    || { echo "back from the save-slot window is not the title screen"; status=1; }
[ $status -eq 0 ] && echo "e2e title screen: ok"
exit $status
