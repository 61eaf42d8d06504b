#!/usr/bin/env bash
# Shoots maps through the app, headless: for each map of the given roles in the world outline
# (world.json: town, route, cave, building, arena) a save slot standing on it is loaded from the
# save-slot window and, once the map is shown, the screen is shot from the arrival tile and again
# after a walk up into the map. The shots (OUT_DIR/<nn>_<map key>_<1|2>.png, in the outline's
# order) make the maps' contact sheets.
#   shoot_maps.sh APP OUT_DIR WORLD_JSON ROLE...
set -euo pipefail
app=$1 out=$2 world=$3
shift 3
mapfile -t maps < <(python3 - "$world" "$@" <<'PY'
import json, sys
for m in json.load(open(sys.argv[1]))["maps"]:
    if m["role"] in sys.argv[2:]:
        print(m["name"])
PY
)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
mkdir -p "$out"
cat > "$work/shoot.txt" <<'SCRIPT'
wait 300
tap -170 90
wait 300
tap -20 -120
wait 2500
shot map1
tap 0 -200
wait 1500
tap 0 -200
wait 1500
tap 0 -200
wait 2000
shot map2
quit
SCRIPT
n=0
for map in "${maps[@]}"; do
    n=$((n + 1))
    data="$work/data$n"
    mkdir -p "$data"
    # a player past the opening quests, with two creatures
    sed "s/MAPNAME/$map/" > "$data/save0.json" <<'SLOT'
{"creatures": "eNpljcFOgzAAQG/+h+dxABzgQUzaCcUyxoDSDW7FbO0Yk9aJ0GU3f9xFj+bl5R3f3ff49LxbyZbNtX0m6VmRIMjEejlB1VpQvlCUZ8eZ3B4R5VF3EWyaKm/Ynxgu3hzKa1fgzk2/DiFlRWi1Q5iKyhF95QBcHrhekvISl/qBbxdgYfME5NHYuZnvG79TrzBvU6UIkgkbpXbHKVH9RAIKYbuRe05rPDQibDzEd3TW9m5KVISJROnnRw3iTV41CBfvpx46Y5xXpbkC61i/gkf/at3bxvzm1TT+85cf/GFRUg==", "crystalAdviceHidden": true, "gender": "f", "inventory": "eNpj87axMzbRMa0xNgUSJmYgwhJImBqBCJCYqQWQAAC6HAm7", "lastMap": "MAPNAME", "lastSaveTime": 0, "money": "250|0", "npcDefeats": "", "playerName": "Rook", "quests": "eNpjM7SxMzKssbS01DE0MDAAEoYmIMK0BgBITwWK", "ruvuroriDone": 0, "seenRanch": 1}
SLOT
    rm -rf "$work/shots"
    if ! "$app" --headless --size 960x640 --fixed-step 16 --seed 1 --data-dir "$data" --script "$work/shoot.txt" \
        --shot-dir "$work/shots" --frames 2000 > "$work/log$n.txt" 2>&1 || [ ! -s "$work/shots/map2.png" ]; then
        echo "shoot_maps: no shot of \"$map\"" >&2
        tail -5 "$work/log$n.txt" >&2
        exit 1
    fi
    for k in 1 2; do cp "$work/shots/map$k.png" "$out/$(printf %02d $n)_${map// /}_$k.png"; done
done
