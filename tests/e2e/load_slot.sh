#!/usr/bin/env bash
# Leaving a loaded game, on the real app headless: a slot that holds a game with creatures is
# loaded from the save-slot window and the app quits; loaded by CONTINUE and the window is closed
# (the SDL quit event) instead. Every run exits with 0 and the save is still whole afterwards.
# What the world shows once the slot is loaded is not looked at here.
source "$(dirname "$0")/lib/app.bash"

cat > "$work/load.txt" <<'SCRIPT'
wait 300
tap -170 90
wait 300
tap -20 -120
wait 600
quit
SCRIPT
cat > "$work/continue_close.txt" <<'SCRIPT'
wait 300
shot title
# CONTINUE is live once the slot was loaded
tap 0 185
wait 600
shot after_continue
close
wait 100
SCRIPT
cat > "$work/slots_close.txt" <<'SCRIPT'
wait 300
tap -170 90
wait 300
tap -20 -120
wait 600
close
wait 100
SCRIPT

status=0
data="$work/data"
mkdir -p "$data"
cp "$src/tests/e2e/fixtures/slot_with_creatures.json" "$data/save0.json"
for script in load continue_close slots_close; do
    rc=0
    "$app" --headless --size 960x640 --fixed-step 16 --seed 1 --data-dir "$data" --script "$work/$script.txt" \
        --shot-dir "$work/shots" --frames 2000 > "$work/$script.log" 2>&1 || rc=$?
    if [ $rc -ne 0 ]; then
        echo "$script: the app exited with $rc"
        tail -20 "$work/$script.log"
        status=1
        continue
    fi
    row=$(sqlite3 "$data/zmdb5.db" "SELECT playername || ' ' || lastMap || ' ' || (length(creatures) > 0) FROM saves WHERE savegameindex=0")
    [ "$row" = "Rook Dittisham 1" ] || { echo "$script: the slot's row reads '$row'"; status=1; }
    last=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get("lastGame"))' "$data/lastsave.json")
    [ "$last" = "0" ] || { echo "$script: the last game is '$last'"; status=1; }
done
# The title screen is gone once CONTINUE has loaded the slot.
python3 "$src/tests/e2e/pngdiff.py" "$work/shots/title.png" "$work/shots/after_continue.png" >/dev/null \
    && { echo "CONTINUE left the title screen up"; status=1; }
[ $status -eq 0 ] && echo "e2e load slot: ok"
exit $status
