#!/usr/bin/env bash
# A new game as a player starts one, on the real app headless at two device sizes: PLAY, the first
# slot, a gender, a tap on the name field, a typed name and Return; then quit. The app exits with
# 0, both save stores hold the typed name, and a second run lists the slot under that name.
# Shots are compared with tests/e2e/ref/<size>/ (ZV_UPDATE_REFS=1 writes them instead).
source "$(dirname "$0")/lib/app.bash"

cat > "$work/new.txt" <<'SCRIPT'
wait 300
# PLAY, then the first slot
tap -170 90
wait 300
tap -20 -120
wait 300
# the gender screen: the left box
tap -200 20
wait 300
# typing before the field is tapped goes nowhere
text zz
tap 0 165
wait 100
text Mira
wait 100
shot name_typed
key Return
wait 300
quit
SCRIPT

cat > "$work/list.txt" <<'SCRIPT'
wait 300
tap -170 90
wait 500
shot slots_named
quit
SCRIPT

status=0
compare() {  # size shot
    check_shots "$src" "$1" "$work/$1" "$2" || status=1
}
run() {  # size data script log
    local rc=0
    "$app" --headless --size "$1" --fixed-step 16 --seed 1 --data-dir "$2" --script "$3" --shot-dir "$work/$1" \
        > "$4" 2>&1 || rc=$?
    if [ $rc -ne 0 ]; then
        echo "app exited with $rc at $1 ($3)"
        tail -20 "$4"
        exit 1
    fi
}

for size in 960x640 1280x800; do
    mkdir -p "$work/$size"
    data="$work/data-$size"
    run "$size" "$data" "$work/new.txt" "$work/$size-new.log"
    name=$(sqlite3 "$data/zmdb5.db" "SELECT playername FROM saves WHERE savegameindex=0")
    [ "$name" = "Mira" ] || { echo "$size: the saves table holds '$name', not the typed name"; status=1; }
    map=$(sqlite3 "$data/zmdb5.db" "SELECT lastMap FROM saves WHERE savegameindex=0")
    [ "$map" = "Dittisham" ] || { echo "$size: the slot's map is '$map'"; status=1; }
    stored=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["playerName"])' "$data/save0.json")
    [ "$stored" = "Mira" ] || { echo "$size: the slot's store holds '$stored'"; status=1; }
    compare "$size" name_typed
    run "$size" "$data" "$work/list.txt" "$work/$size-list.log"
    compare "$size" slots_named
done
[ $status -eq 0 ] && echo "e2e new game: ok"
exit $status
