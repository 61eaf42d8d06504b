#!/usr/bin/env bash
# Three moves of three kinds, shot while their effects cross the field: Haunt (a cast: the body
# rises and throws a terrifying face across), Water Gun (a shot: wind-up, thrust and recoil, the
# jet growing out to the foe) and Frostbite (a strike: a hop in, an ice shard flung at the foe).
# For each, one shot as the effect leaves, one on its way and one as it lands, which is the frame
# where the foe's hit flash shows: the foe flinches when the effect reaches it, not when it
# starts. The battle slot of battle.sh is used with the leader's moves set to these three (and its
# experience lowered so the wild creature lasts the three turns); seed and fixed step make the
# walk, the encounter and the three hits the same on every run. The shots must match their
# references (ZV_UPDATE_REFS=1 writes them; ZV_KEEP=DIR keeps the run's files).
source "$(dirname "$0")/lib/app.bash"
source "$(dirname "$0")/lib/garden.bash"

size=960x640
data="$work/data"
mkdir -p "$data"
python3 - "$src/tests/e2e" "$data/save0.json" <<'PY'
import json, sys
sys.path.insert(0, sys.argv[1])
from packed import unpack, pack
slot = json.load(open(sys.argv[1] + "/fixtures/slot_battle_ready.json"))
team, *rest = unpack(slot["creatures"]).split("|")
creatures = team.split(",")
leader = unpack(creatures[0]).split("|")
leader[4] = "100"                               # experience, base 36
leader[12] = pack("182@25#50@27#198@24#1@10")  # Haunt, Water Gun, Frostbite, Tackle (id@uses)
creatures[0] = pack("|".join(leader))
slot["creatures"] = pack("|".join([",".join(creatures)] + rest))
json.dump(slot, open(sys.argv[2], "w"))
PY

# move BUTTON_X NAME: the move button at BUTTON_X and the power wheel; after the wheel's second tap a
# shot every 80 ms for 2 s (NAME_f0 .. NAME_f24), then the foe's turn.
move() {
    printf 'tap %s 275\nwait 900\ntap 0 0\nwait 900\ntap 0 0\n' "$1"
    for i in $(seq 0 24); do printf 'wait 80\nshot %s_f%s\n' "$2" "$i"; done
    echo "wait 4000"
}
{
    walk_in
    move -360 effect_haunt
    move -125 effect_watergun
    move 110 effect_frostbite
    echo "quit"
} > "$work/moves.txt"
rc=0
"$app" --headless --size "$size" --fixed-step 16 --seed 10 --data-dir "$data" --script "$work/moves.txt" \
    --shot-dir "$work/shots" --frames 40000 > "$work/moves.log" 2>&1 || rc=$?
status=0
if [ $rc -ne 0 ]; then
    echo "the app exited with $rc"; tail -20 "$work/moves.log"; status=1
fi
hits=$(grep -c "^Hit Creature" "$work/moves.log" || true)
[ "$hits" -ge 3 ] || { echo "only $hits hits in three turns"; status=1; }
# Per move the frames of the effect leaving, on its way and landing with the foe's flash.
shots=()
keep() {
    local name=$1 n=0 frame
    shift
    for frame in "$@"; do
        n=$((n + 1))
        cp "$work/shots/${name}_f$frame.png" "$work/shots/${name}_$n.png" 2>/dev/null || true
        shots+=("${name}_$n")
    done
}
keep effect_haunt 5 8 10
keep effect_watergun 3 5 6
keep effect_frostbite 3 4 5
check_shots "$src" "$size" "$work/shots" "${shots[@]}" || status=1
[ $status -eq 0 ] && echo "e2e move_effects: ok"
exit $status
