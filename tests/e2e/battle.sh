#!/usr/bin/env bash
# Battles on the real app headless. A saved slot (fixtures/slot_battle_ready.json: two creatures,
# the opening quests done, the garden quest running, crystals and bait in the bag) is loaded by
# taps; the avatar walks from its start tile into the long grass of Dittisham's garden until a wild
# creature jumps out (the seed and the fixed step make the walk and the encounter the same on every
# run). Each case is its own run: a wild battle won by the move buttons and the power wheel (end
# screen, CLOSE, the experience in the saved roster); a battle fled (the map again, nothing gained);
# bait thrown from the bait bag and a crystal from the crystal bag, its wheel's needles each stopped
# at the end of their sweep, which catches the baited creature (the caught screen, CLOSE, the map
# again, the creature in the saved roster, one crystal and one bait gone from the saved bag); and,
# after the won wild battle, the trainer next to the avatar challenged and beaten (her coins in the
# saved balance once, her defeat reported to the usage analytics once). Every run exits with 0; the
# shots at the key moments must match their references (ZV_UPDATE_REFS=1 writes them; ZV_KEEP=DIR
# keeps the runs' files). A case named as the third argument plays alone (ctest runs each case as a
# test of its own); with none, all four play in turn. CMake reads the cases from the line below.
source "$(dirname "$0")/lib/app.bash"
source "$(dirname "$0")/lib/garden.bash"
cases=(won fled caught trainer)

# One attacking turn: a move button (0..3 from the left), then the power wheel's two taps.
turn() {
    local xs=(-360 -125 110 345)
    printf 'tap %s 275\nwait 900\ntap 0 0\nwait 900\ntap 0 0\nwait 6000\n' "${xs[$1]}"
}

# What a slot holds, from a run's saves database or a fixture: `saved roster FILE` prints "<count>
# <experience of the first creature> <species of the last>"; `saved bag FILE` prints "<crystals>
# <seeds>".
saved() {
    python3 - "$src/tests/e2e" "$@" <<'PY'
import json, sqlite3, sys
sys.path.insert(0, sys.argv[1])
from packed import unpack
what, where = sys.argv[2], sys.argv[3]
def column(name):
    if where.endswith(".json"):
        return json.load(open(where))[name]
    return sqlite3.connect(where).execute(f"SELECT {name} FROM saves WHERE savegameindex=0").fetchone()[0]
if what == "roster":
    team = [unpack(p).split("|") for p in unpack(column("creatures")).split("|")[0].split(",") if p]
    print(len(team), int(team[0][4], 36), int(team[-1][2], 36))
else:
    items = dict(p.split(",")[:2] for p in unpack(column("inventory")).split("|") if p)
    print(items.get("34"), items.get("46"))
PY
}

coins() { sqlite3 "$1" "SELECT currency FROM saves WHERE savegameindex=0" | cut -d'|' -f1; }

status=0
size=960x640
run() { play_slot "$1" "$src/tests/e2e/fixtures/slot_battle_ready.json"; }  # run NAME

read -r count0 xp0 _ < <(saved roster "$src/tests/e2e/fixtures/slot_battle_ready.json")

# (a) a wild battle won
case_won() {
    {
        walk_in
        for i in 0 1 2 3 0 1 2 3 0 1 2 3; do turn $i; done
        echo "wait 4000"
        echo "shot battle_won_end"
        echo "tap 0 -290"
        echo "wait 2500"
        echo "shot battle_won_map"
        echo "quit"
    } > "$work/won.txt"
    run won
    read -r count xp _ < <(saved roster "$data/zmdb5.db")
    [ "$count" = "$count0" ] || { echo "won: the roster holds $count creatures"; status=1; }
    [ "$xp" -gt "$xp0" ] || { echo "won: the leader's experience is $xp, was $xp0"; status=1; }
    check_shot battle_start
    check_shot battle_won_end
    check_shot battle_won_map
}

# (c) a battle fled: the flee button; the map comes back and the roster is as it was
case_fled() {
    {
        walk_in
        echo "tap 140 -250"
        echo "wait 1500"
        echo "shot battle_fled_1"
        echo "wait 3000"
        echo "shot battle_fled_map"
        echo "quit"
    } > "$work/fled.txt"
    run fled
    read -r count xp _ < <(saved roster "$data/zmdb5.db")
    [ "$count $xp" = "$count0 $xp0" ] || { echo "fled: the roster reads $count $xp"; status=1; }
    check_shot battle_fled_map
}

# (b) bait thrown from the bait bag (the resistance bar drops), then a crystal from the crystal bag
# and its wheel. Each needle is left to finish its back-and-forth sweep, where it rests at the top
# of its scale, and only then stopped by a tap: the best throw there is (a health leg of 0.5 s,
# resistance at most 1.5 s, the plain crystal's 2 s, 21 legs each). On the baited creature that
# catches it whatever the draw; the caught screen comes after the throw, and CLOSE ends the battle.
case_caught() {
    {
        walk_in
        echo "tap 50 -250"
        echo "wait 1500"
        echo "tap 165 -115"
        echo "wait 800"
        echo "tap -300 210"
        echo "wait 7000"
        echo "shot catch_baited"
        echo "tap -140 -250"
        echo "wait 1500"
        echo "tap 260 140"
        echo "wait 1500"
        echo "tap 165 -115"
        echo "wait 800"
        echo "tap -300 210"
        echo "wait 1500"
        echo "shot catch_wheel"
        for leg in 500 1500 2000; do echo "wait $((leg * 21 + 1000))"; echo "tap 0 0"; done
        echo "wait 6000"
        echo "shot caught_screen"
        echo "tap 0 270"
        echo "wait 3000"
        echo "shot caught_map"
        echo "quit"
    } > "$work/caught.txt"
    run caught
    bag=$(saved bag "$data/zmdb5.db")
    [ "$bag" = "4 4" ] || { echo "caught: crystals and seeds left read '$bag', not '4 4'"; status=1; }
    read -r count xp species < <(saved roster "$data/zmdb5.db")
    [ "$count $xp $species" = "$((count0 + 1)) $xp0 16" ] ||
        { echo "caught: the roster reads $count $xp $species, not the team and the caught creature (16)"; status=1; }
    check_shot catch_baited
    check_shot catch_wheel
    check_shot caught_screen
    check_shot caught_map
}

# (d) a trainer's battle won: after the wild battle, the gardener girl next to the avatar
case_trainer() {
    {
        walk_in
        for i in 0 1 2 3 0 1 2 3 0 1 2 3; do turn $i; done
        echo "wait 4000"
        echo "tap 0 -290"
        echo "wait 2500"
        echo "tap -40 -40"
        echo "wait 2500"
        echo "shot trainer_1"
        echo "tap 260 140"
        echo "wait 5000"
        echo "shot trainer_2"
        # the leader's four moves in turn, then the second creature's only move
        for n in $(seq 0 19); do turn $((n % 4)); done
        for n in $(seq 0 11); do turn 0; done
        echo "quit"
    } > "$work/trainer.txt"
    run trainer
    [ "$(coins "$data/zmdb5.db")" = 290 ] || { echo "trainer: the saved coins read $(coins "$data/zmdb5.db"), not 250 + 40"; status=1; }
    n=$(grep -c "Analytics event: BattleWins / NPCDefeat / Bea" "$work/trainer.log" || true)
    [ "$n" = 1 ] || { echo "trainer: the trainer's win was reported $n times"; status=1; }
    check_shot trainer_1
    check_shot trainer_2
}

[ $# -lt 3 ] || cases=("$3")
for c in "${cases[@]}"; do
    declare -F "case_$c" >/dev/null || { echo "no battle case '$c'"; exit 2; }
    "case_$c"
done

[ $status -eq 0 ] && echo "e2e battle ${3:-}: ok"
exit $status
