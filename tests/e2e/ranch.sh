#!/usr/bin/env bash
# The ranch on the real app headless, at two device sizes. A saved slot with three creatures on the
# ranch (two hurt and resting) is loaded; the HUD bar opens the bag and its close button shuts it;
# the bar opens the ranch (the first creature resting, its countdown running); the instant heal is
# paid with Zenthi Dollars; the stats screen opens, the name field is tapped, "Pip" typed in place
# of the species name and the field left with Return; the talent screen opens; back to the ranch
# and, by the bar's ranch icon, to the map;
# quit exits 0. The app then starts again an hour later (--clock-offset), the ranch swiped on to the
# next creature: the hurt creature that
# rested while the game was closed has its health back. The saved roster holds the new name and
# the instant heal's price is gone. Every shot must match its reference (tests/e2e/ref/<size>/);
# Quitting with the bag open exits 0 too. ZV_UPDATE_REFS=1 writes the references instead.
source "$(dirname "$0")/lib/app.bash"

# The bar's icons sit at y -274, x -100 (ranch) + 80 per icon; bag at 300.
cat > "$work/ranch.txt" <<'SCRIPT'
wait 300
tap -170 90
wait 300
tap -20 -120
wait 2500
shot ranch_map
tap 300 -274
wait 800
shot ranch_bag
tap 420 -185
wait 800
tap -100 -274
wait 1500
shot ranch_open
tap 150 208
wait 1000
tap -150 10
wait 1500
shot ranch_healed
tap 445 285
wait 1200
tap 0 -172
wait 300
text Pip
key Return
wait 2500
shot ranch_renamed
tap 150 270
wait 800
tap 85 285
wait 1200
shot ranch_talents
tap 0 270
wait 800
tap -100 -274
wait 2500
shot ranch_back_on_map
quit
SCRIPT

cat > "$work/later.txt" <<'SCRIPT'
wait 300
tap -170 90
wait 300
tap -20 -120
wait 2500
tap -100 -274
wait 1500
drag -200 0 200 0 300
wait 1500
shot ranch_later
quit
SCRIPT

# Quitting with the bag open exits 0 as well.
cat > "$work/quit_bag.txt" <<'SCRIPT'
wait 300
tap -170 90
wait 300
tap -20 -120
wait 2500
tap 300 -274
wait 800
quit
SCRIPT

# One saved creature's field (1-based, as the roster stores it) of the slot's row: id, field.
field() {
    python3 - "$src/tests/e2e" "$1" "$2" "$3" <<'PY'
import sqlite3, sys
sys.path.insert(0, sys.argv[1])
from packed import unpack
row = sqlite3.connect(sys.argv[2]).execute("SELECT creatures FROM saves WHERE savegameindex=0").fetchone()
for entry in unpack(row[0]).split("|")[0].split(","):
    if not entry:
        continue
    f = unpack(entry).split("|")
    if f[0] == sys.argv[3]:
        n = int(sys.argv[4])
        print(unpack(f[n - 1]) if n == 2 else int(f[n - 1], 36))
PY
}

run() {
    local size=$1 script=$2; shift 2
    "$app" --headless --size "$size" --fixed-step 16 --seed 1 --data-dir "$work/data-$size" \
        --script "$work/$script.txt" --shot-dir "$work/$size" --frames 4000 "$@" > "$work/$size-$script.log" 2>&1 \
        || { echo "app failed at $size ($script)"; tail -20 "$work/$size-$script.log"; exit 1; }
}

shots="ranch_map ranch_bag ranch_open ranch_healed ranch_renamed ranch_talents ranch_back_on_map ranch_later"
status=0
for size in 960x640 1280x800; do
    mkdir -p "$work/$size" "$work/data-$size"
    python3 "$src/tests/e2e/fixtures/make_ranch_slot.py" "$work/data-$size/save0.json"
    run "$size" ranch
    db="$work/data-$size/zmdb5.db"
    [ "$(field "$db" 1 2)" = "Pip" ] || { echo "$size: the new name was not saved ($(field "$db" 1 2))"; status=1; }
    [ "$(sqlite3 "$db" "SELECT currency FROM saves WHERE savegameindex=0")" = "500|16" ] \
        || { echo "$size: the instant heal was not paid"; status=1; }
    before=$(field "$db" 2 6)
    [ "$(grep -c "MapLoaded / Dittisham" "$work/$size-ranch.log")" = 2 ] \
        || { echo "$size: closing the ranch did not load the map exactly once"; status=1; }
    run "$size" later --clock-offset 3600
    after=$(field "$db" 2 6)
    [ "$after" -gt "$before" ] || { echo "$size: no rest while the game was closed ($before, then $after)"; status=1; }
    check_shots "$src" "$size" "$work/$size" $shots || status=1
    # Back on the map after the ranch: the same map as at the start.
    python3 "$src/tests/e2e/pngdiff.py" "$work/$size/ranch_map.png" "$work/$size/ranch_back_on_map.png" >/dev/null \
        || { echo "$size: the map after the ranch is not the map"; status=1; }
done
mkdir -p "$work/data-bag"
python3 "$src/tests/e2e/fixtures/make_ranch_slot.py" "$work/data-bag/save0.json"
"$app" --headless --size 960x640 --fixed-step 16 --seed 1 --data-dir "$work/data-bag" --script "$work/quit_bag.txt" \
    --shot-dir "$work/bag" --frames 2000 > "$work/bag.log" 2>&1 || { echo "quitting with the bag open failed"; status=1; }
[ $status -eq 0 ] && echo "e2e ranch: ok"
exit $status
