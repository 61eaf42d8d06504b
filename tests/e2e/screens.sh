#!/usr/bin/env bash
# Windows and panels a player reaches in the middle of play, on the real app headless at two sizes,
# each case its own run on a saved slot, by taps alone; every shot must match its reference
# (tests/e2e/ref/<size>/; ZV_UPDATE_REFS=1 writes them, ZV_KEEP=DIR keeps the runs' files):
#   log     a wild battle's eleventh turn, shot as the last of four log lines close together
#           arrives: the leader (taught Hyper, Block, Meditate and Fog for the case) misses, the
#           wild creature's Smack strikes a decisive blow; each line stacked under the ones still
#           showing, the older two fading and the turn's first line all but gone;
#   learn   a wild battle won by a leader one point short of level 12 that knows four moves: the
#           end screen opens the learn-move window offering its level-12 move; the first forget
#           button takes it, and once the end screen is closed the saved leader knows it;
#   evolve  a wild battle won by a leader one point short of level 16, its evolution level: the
#           end screen opens the evolve window;
#   store   the ranch's potions bag, and from it the store (its balances showing);
#   choose  the bar's bag, seeds tapped: the details and the "CHOOSE A MONSTER" creature icons;
#   boost   an XP boost used from the bar's bag: back on the map its icon stands at the left edge,
#           and a tap on it shows the boost's name and time left beside it;
#   book    the bar's quest log (the open quest, its text and rewards), then the bar's encyclopedia
#           (the filters, the first page's boxes, the page arrows);
#   swap    a wild battle with three in the team, the third an Electrosaurus (the longest species
#           name): the status bar's swap button opens the chooser, its two tiles slid into place.
# A case named as the third argument plays alone (ctest runs each as a test of its own); with none,
# all play in turn. CMake reads the cases from the line below.
source "$(dirname "$0")/lib/app.bash"
source "$(dirname "$0")/lib/garden.bash"
cases=(log learn evolve store choose boost book swap)

# slot_with OUT XP [MOVES]: the battle-ready slot with its leader's experience set to XP and, when
# given, its known moves set to MOVES (ids and their uses left, as "id@uses" joined by "#").
slot_with() {
    python3 - "$src/tests/e2e" "$src/tests/e2e/fixtures/slot_battle_ready.json" "$1" "$2" "${3:-}" <<'PY'
import json, sys
sys.path.insert(0, sys.argv[1])
from packed import pack, unpack
slot = json.load(open(sys.argv[2]))
b36 = lambda n: (b36(n // 36) if n >= 36 else "") + "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36]
roster, rest = unpack(slot["creatures"]).split("|", 1)
team = roster.split(",")
leader = unpack(team[0]).split("|")
leader[4] = b36(int(sys.argv[4]))
if sys.argv[5]:
    leader[12] = pack(sys.argv[5])
team[0] = pack("|".join(leader))
slot["creatures"] = pack(",".join(team) + "|" + rest)
json.dump(slot, open(sys.argv[3], "w"))
PY
}

# The saved leader's moves, as their ids joined by blanks.
leader_moves() {
    python3 - "$src/tests/e2e" "$1" <<'PY'
import sqlite3, sys
sys.path.insert(0, sys.argv[1])
from packed import unpack
row = sqlite3.connect(sys.argv[2]).execute("SELECT creatures FROM saves WHERE savegameindex=0").fetchone()
leader = unpack(unpack(row[0]).split("|")[0].split(",")[0]).split("|")
print(" ".join(m.split("@")[0] for m in unpack(leader[12]).split("#") if m))
PY
}

# One attacking turn: a move button (0..3 from the left), then the power wheel's two taps.
turn() {
    local xs=(-360 -125 110 345)
    printf 'tap %s 275\nwait 900\ntap 0 0\nwait 900\ntap 0 0\nwait 6000\n' "${xs[$1]}"
}

# The wild battle won, then time for the end screen's experience count.
won_battle() {
    walk_in
    for i in 0 1 2 3 0 1 2 3 0 1 2 3; do turn $i; done
    echo "wait 6000"
}

status=0
sizes=(960x640 1280x800)

case_log() {
    # The leader's experience as the slot has it (5518); its third (Meditate) is played last, and the
    # turn's four lines come within 0.7 s of each other: the shot follows the last of them.
    slot_with "$work/log.json" 5518 "234@22#19@26#31@22#209@24"
    {
        walk_in
        for i in 0 1 2 3 0 1 2 3 0 1; do turn $i; done
        printf 'tap 110 275\nwait 900\ntap 0 0\nwait 900\ntap 0 0\nwait 96\nshot screens_log\nquit\n'
    } > "$work/log.txt"
    for size in "${sizes[@]}"; do
        play_slot log "$work/log.json"
        check_shot screens_log
    done
}

case_learn() {
    # Level 12 begins at 5518 experience (1.25 x 11^3.5); the leader knows moves 1, 2, 5 and 9 and
    # its species learns move 19 at 12.
    slot_with "$work/learn.json" 5517
    { won_battle; echo "shot screens_learn"; printf 'tap -360 200\nwait 3000\ntap 0 -290\nwait 2500\nquit\n'; } > "$work/learn.txt"
    for size in "${sizes[@]}"; do
        play_slot learn "$work/learn.json"
        check_shot screens_learn
        local moves
        moves=$(leader_moves "$data/zmdb5.db")
        case " $moves " in
            *" 19 "*) ;;
            *) echo "$size learn: the saved leader knows moves '$moves', not the one offered (19)"; status=1 ;;
        esac
    done
}

case_evolve() {
    # Level 16 begins at 16339 experience; the leader's species evolves from 16.
    slot_with "$work/evolve.json" 16338
    { won_battle; echo "shot screens_evolve"; echo "quit"; } > "$work/evolve.txt"
    for size in "${sizes[@]}"; do
        play_slot evolve "$work/evolve.json"
        check_shot screens_evolve
    done
}

# The ranch by the bar's ranch icon; its potions button (the fourth of the bottom row) opens the
# bag of potions, whose first place is the store's shortcut.
case_store() {
    cat > "$work/store.txt" <<'SCRIPT'
wait 300
tap -170 90
wait 300
tap -20 -120
wait 2500
tap -100 -274
wait 1500
tap 349 278
wait 1200
shot screens_potions
tap 55 -115
wait 1500
shot screens_store
quit
SCRIPT
    python3 "$src/tests/e2e/fixtures/make_ranch_slot.py" "$work/ranch.json"
    for size in "${sizes[@]}"; do
        play_slot store "$work/ranch.json"
        check_shot screens_potions screens_store
    done
}

# The bar's bag, then the seeds (third place of the first row).
case_choose() {
    cat > "$work/choose.txt" <<'SCRIPT'
wait 300
tap -170 90
wait 300
tap -20 -120
wait 2500
tap 300 -274
wait 1000
tap 275 -115
wait 800
shot screens_choose
quit
SCRIPT
    for size in "${sizes[@]}"; do
        play_slot choose "$src/tests/e2e/fixtures/slot_battle_ready.json"
        check_shot screens_choose
    done
}

# The battle-ready slot with an XP Boost 10% (item 300) first in the bag: the bag's first place,
# USE ITEM (the bag closes), then the boost's icon, 50 units in from the screen's left edge at
# mid height, wherever that edge is.
case_boost() {
    python3 - "$src/tests/e2e" "$src/tests/e2e/fixtures/slot_battle_ready.json" "$work/boost.json" <<'PY'
import json, sys
sys.path.insert(0, sys.argv[1])
from packed import pack, unpack
slot = json.load(open(sys.argv[2]))
slot["inventory"] = pack("300,1|" + unpack(slot["inventory"]))
json.dump(slot, open(sys.argv[3], "w"))
PY
    for size in "${sizes[@]}"; do
        local played=${ZV_LAYOUT_SIZE:-$size}
        local w=${played%x*} h=${played#*x}
        local icon=$(( w * 2 >= h * 3 ? 50 - 320 * w / h : -430 ))
        printf 'wait 300\ntap -170 90\nwait 300\ntap -20 -120\nwait 2500\ntap 300 -274\nwait 1000\ntap 55 -115\nwait 800\ntap -300 210\nwait 1500\ntap %s 0\nwait 1200\nshot screens_boost\nquit\n' \
            "$icon" > "$work/boost.txt"
        play_slot boost "$work/boost.json"
        check_shot screens_boost
    done
}

# The bar's quest log icon (the fifth) opens the log and closes it again; then its encyclopedia
# icon (the third).
case_book() {
    cat > "$work/book.txt" <<'SCRIPT'
wait 300
tap -170 90
wait 300
tap -20 -120
wait 2500
tap 220 -274
wait 1500
shot screens_questlog
tap 220 -274
wait 1500
tap 60 -274
wait 1500
shot screens_encyclopedia
quit
SCRIPT
    for size in "${sizes[@]}"; do
        play_slot book "$src/tests/e2e/fixtures/slot_battle_ready.json"
        check_shot screens_questlog screens_encyclopedia
    done
}

# The battle-ready slot with a third creature, an Electrosaurus (species 152, "48" in the slot's base 36)
# made from the second.
case_swap() {
    python3 - "$src/tests/e2e" "$src/tests/e2e/fixtures/slot_battle_ready.json" "$work/swap.json" <<'PY'
import json, sys
sys.path.insert(0, sys.argv[1])
from packed import pack, unpack
slot = json.load(open(sys.argv[2]))
roster, rest = unpack(slot["creatures"]).split("|", 1)
team = roster.split(",")
third = unpack(team[1]).split("|")
third[0], third[2] = "3", "48"  # base 36
team.append(pack("|".join(third)))
slot["creatures"] = pack(",".join(team) + "|" + rest)
json.dump(slot, open(sys.argv[3], "w"))
PY
    { walk_in; printf 'tap -222 -222\nwait 1000\nshot screens_swap\nquit\n'; } > "$work/swap.txt"
    for size in "${sizes[@]}"; do
        play_slot swap "$work/swap.json"
        check_shot screens_swap
    done
}

if [ $# -ge 3 ]; then
    "case_$3"
else
    for c in "${cases[@]}"; do "case_$c"; done
fi
[ $status -eq 0 ] && echo "e2e screens ${3:-all}: ok"
exit $status
