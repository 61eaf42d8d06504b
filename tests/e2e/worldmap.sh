#!/usr/bin/env bash
# The world map on the real app headless, at two device sizes. A saved slot in Dittisham whose story
# has reached Bowden is loaded; the HUD bar's map icon opens the world map; the fly-to mark of
# Bowden offers the flight, "Travel 100" pays it; the bar's map icon (its close mark) closes the
# map and Bowden loads; quit exits 0. The saved slot's map is Bowden and 100 coins are gone.
# Every shot must match its reference (tests/e2e/ref/<size>/); ZV_UPDATE_REFS=1 writes them.
source "$(dirname "$0")/lib/app.bash"

# The world map stretches across the visible width, so Bowden's fly-to mark and the offer's
# "Travel 100" lie further out on wider screens: travel_script SIZE prints the taps for a screen
# of that size (the layout run, layout.sh, plays this script at other sizes as well).
travel_script() {
    local mark=-302 travel=-400
    case $1 in
        800x480) mark=-336 ;;
        2400x1080) mark=-447 travel=-540 ;;
    esac
    cat <<SCRIPT
wait 300
tap -170 90
wait 300
tap -20 -120
wait 2500
tap 140 -274
wait 1200
shot worldmap_open
tap $mark 20
wait 600
shot worldmap_offer
tap $travel 110
wait 2000
shot worldmap_paid
tap 140 -274
wait 3000
shot worldmap_arrived
quit
SCRIPT
}

shots="worldmap_open worldmap_offer worldmap_paid worldmap_arrived"
status=0
for size in 960x640 1280x800; do
    data="$work/data-$size"
    mkdir -p "$work/$size" "$data"
    python3 "$src/tests/e2e/fixtures/make_ranch_slot.py" "$data/save0.json"
    log="$work/$size.log"
    travel_script "${ZV_LAYOUT_SIZE:-$size}" > "$work/travel-$size.txt"
    "$app" --headless --size "$size" --fixed-step 16 --seed 1 --data-dir "$data" --script "$work/travel-$size.txt" \
        --shot-dir "$work/$size" --frames 3000 > "$log" 2>&1 \
        || { echo "app failed at $size"; tail -20 "$log"; exit 1; }
    row=$(sqlite3 "$data/zmdb5.db" "SELECT lastMap || ' ' || currency FROM saves WHERE savegameindex=0")
    [ "$row" = "Bowden 400|20" ] || { echo "$size: the slot's row reads '$row'"; status=1; }
    [ "$(grep -c "MapLoaded / Bowden" "$log")" = 1 ] || { echo "$size: Bowden did not load exactly once"; status=1; }
    check_shots "$src" "$size" "$work/$size" $shots || status=1
done
[ $status -eq 0 ] && echo "e2e world map: ok"
exit $status
