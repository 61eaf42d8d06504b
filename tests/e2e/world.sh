#!/usr/bin/env bash
# The real app, headless, into the world at two device sizes. A new game is started by taps (PLAY,
# the first slot, a gender, a typed name); the map shows with the avatar on its first-start tile;
# a tap walks the avatar two tiles east (the place where it stood no longer shows it); taps walk
# it along the road and down the lane to the doorway to Greenway, where the loading screen shows
# and then the new map; quit exits 0. A second run opens the same slot again and must come back to
# the same map (on its start tile: no tile is saved), and a quit on the name screen of a new game exits 0 as well. Every shot must match its reference (tests/e2e/ref/<size>/<shot>.png);
# ZV_UPDATE_REFS=1 writes the references instead.
source "$(dirname "$0")/lib/app.bash"

# Taps are design units from the screen's centre; one tile is 80. The camera follows the avatar,
# so a tap (80 k, 80 m) from a standing avatar aims k columns and m rows away.
{ cat "$src/tests/e2e/lib/new_game.txt"; cat <<'SCRIPT'; } > "$work/new_game.txt"
shot world_start
tap 160 0
wait 1500
shot world_walked
tap -400 0
wait 2000
tap -400 0
wait 2000
tap -240 0
wait 1500
tap 0 240
wait 1200
tap 0 240
wait 1200
tap 0 240
wait 1200
tap 0 240
wait 1200
tap 0 240
wait 1200
tap 0 240
wait 1200
tap 0 240
wait 1200
tap 0 240
wait 1200
shot world_before_door
tap 0 260
wait 800
shot world_loading
wait 1500
shot world_next_map
quit
SCRIPT

cat > "$work/saved_slot.txt" <<'SCRIPT'
wait 300
tap -170 90
wait 300
tap -20 -120
wait 2500
shot world_saved_slot
quit
SCRIPT

# Quitting half-way through a new game (the name screen) also exits 0.
cat > "$work/quit_naming.txt" <<'SCRIPT'
wait 300
tap -170 90
wait 300
tap -20 -120
wait 500
tap -200 20
wait 500
quit
SCRIPT

# Pixels of the box (x0, y0, x1, y1) of one picture against the box of the same size at (x2, y2) of
# another: the share of pixels that differ by more than 12 in a channel.
boxdiff() {
    python3 - "$src/tests/e2e" "$@" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from pngdiff import read_png
(w, h, bpp, a), (_, _, _, b) = read_png(sys.argv[2]), read_png(sys.argv[3])
x0, y0, x1, y1, x2, y2 = map(int, sys.argv[4:10])
diff = total = 0
for y in range(y0, y1):
    for x in range(x0, x1):
        p = a[y][x * bpp:x * bpp + 3]
        q = b[y - y0 + y2][(x - x0 + x2) * bpp:(x - x0 + x2) * bpp + 3]
        total += 1
        diff += any(abs(i - j) > 12 for i, j in zip(p, q))
print(diff / total)
PY
}

shots="world_start world_walked world_before_door world_loading world_next_map world_saved_slot"
status=0
for size in 960x640 1280x800; do
    mkdir -p "$work/$size"
    data="$work/data-$size"
    for run in new_game saved_slot; do
        "$app" --headless --size "$size" --fixed-step 16 --seed 1 --data-dir "$data" \
            --script "$work/$run.txt" --shot-dir "$work/$size" > "$work/$size-$run.log" 2>&1 \
            || { echo "app failed at $size ($run)"; cat "$work/$size-$run.log"; exit 1; }
    done
    grep -q "MapLoaded / Dittisham" "$work/$size-new_game.log" || { echo "no map at $size"; status=1; }
    grep -q "MapLoaded / Greenway" "$work/$size-new_game.log" || { echo "no doorway at $size"; status=1; }
    grep -q "MapLoaded / Greenway" "$work/$size-saved_slot.log" || { echo "the slot did not come back at $size"; status=1; }
    check_shots "$src" "$size" "$work/$size" $shots || status=1
    # The avatar stood at the screen's centre; after walking two tiles east (and to the middle of its
    # tile) that place of the map is 200 pixels left and 40 up of the centre, and shows no avatar.
    # (The shots are as large as the screen played: in the layout run, layout.sh, another size.)
    played=${ZV_LAYOUT_SIZE:-$size}
    read -r w h <<< "${played/x/ }"
    cx=$((w / 2)); cy=$((h / 2)); dx=$((240 * h / 640)); dy=$((40 * h / 640))
    share=$(boxdiff "$work/$size/world_start.png" "$work/$size/world_walked.png" \
        $((cx - 30)) $((cy - 60)) $((cx + 30)) $((cy + 40)) $((cx - 30 - dx)) $((cy - 60 - dy)))
    python3 -c "import sys; sys.exit(0 if $share > 0.2 else 1)" \
        || { echo "$size: the avatar's old place looks the same after the walk ($share)"; status=1; }
    # The loading screen is neither map.
    python3 "$src/tests/e2e/pngdiff.py" "$work/$size/world_before_door.png" "$work/$size/world_loading.png" >/dev/null \
        && { echo "$size: no loading screen"; status=1; }
    python3 "$src/tests/e2e/pngdiff.py" "$work/$size/world_loading.png" "$work/$size/world_next_map.png" >/dev/null \
        && { echo "$size: the loading screen stayed"; status=1; }
done
"$app" --headless --size 960x640 --fixed-step 16 --seed 1 --data-dir "$work/data-naming" \
    --script "$work/quit_naming.txt" --shot-dir "$work/naming" > "$work/naming.log" 2>&1 \
    || { echo "quitting on the name screen failed"; tail -5 "$work/naming.log"; status=1; }
[ $status -eq 0 ] && echo "e2e world: ok"
exit $status
