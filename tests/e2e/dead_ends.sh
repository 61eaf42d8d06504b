#!/usr/bin/env bash
# Places where a player could get stuck, each met on the real app headless from a saved slot:
#   moves   a battle whose leader has a move with no uses left: a tap on it leaves the bar up, a
#           tap on a move with uses then runs the turn (the wild creature's blow lowers the leader's
#           saved health);
#   peak    a slot on Dittisham Peak whose first quest is still open arrives with the avatar on the
#           Peak's start tile, in sight;
#   panel   a tap on the live-quest panel's switch changes the live quest and walks nobody;
#   lineup  the only creature dragged to the team's third place is saved on the first;
#   mayor   in the Mayors Office, with the camera at the map's top and the live-quest panel up, a
#           tap on the Mayor's head (just under the panel) and a tap on his tile beside his
#           picture both open his dialog, and nobody walks onto his tile; a finger dragged from
#           below him onto his tile beside his picture leaves the avatar below him;
#   away    the app sent to the background for an hour of wall time and back: the hurt creature
#           resting on the ranch has rested that hour;
#   board   a creature caught (bait, then a crystal whose wheel's needles each stop at the top of
#           their sweep): the caught screen's LEADERBOARD shows the creatures caught and the
#           achievements in a window, and its close mark takes it away again;
#   doorman in Kingsbridge before the Mayor has sent the player up the Cartel's tower, the way to
#           the tower's door is barred: its doorman walks the player over, speaks, and once his
#           dialog is closed walks the player off to the road, and no tower is entered;
#   ash     on Greenway Docks with Dock Dues taken and Rex beaten (his bag of ash held), Rita is
#           challenged and beaten: her bag of ash lands in the bag, and Nell takes the quest back
#           (the saved quest complete, both bags gone, the coins of both paid); with both bullies
#           beaten and no ash held, the live-quest line counts the ash (0/2) and is not complete;
#   revive  a wild battle won in the turn whose blow faints the leader (the wild creature falls to
#           the leader's poison at the turn's end): REVIVE on the end screen brings the leader
#           back with health, and the revive leaves the saved bag;
#   rested  a revive from the bag on a creature that rests hurt but has not fainted wakes it with
#           half its health, and is spent;
#   stone   an evolution stone from the bag on a creature whose species also evolves by level
#           evolves it at once, and is spent.
# Every run exits with 0; ZV_KEEP=DIR keeps the runs' files.
source "$(dirname "$0")/lib/app.bash"

status=0
size=960x640

# slot FIXTURE EDIT OUT: writes the fixture with EDIT (python statements on `d`, the slot's fields,
# and `team`, the team's creature strings as lists of fields; b36 and time at hand) applied.
slot() {
    python3 - "$src/tests/e2e" "$@" <<'PY'
import json, sys
sys.path.insert(0, sys.argv[1])
import time
from packed import pack, unpack
def b36(n):
    n, digits = int(n), ""
    while n:
        n, r = divmod(n, 36)
        digits = "0123456789abcdefghijklmnopqrstuvwxyz"[r] + digits
    return digits or "0"
d = json.load(open(sys.argv[2]))
parts = unpack(d["creatures"]).split("|")
team = [unpack(p).split("|") if p else None for p in parts[0].split(",")]
exec(sys.argv[3])
parts[0] = ",".join(pack("|".join(c)) if c else "" for c in team)
d["creatures"] = pack("|".join(parts))
json.dump(d, open(sys.argv[4], "w"))
PY
}

# team FILE: the saved team places, "-" for an empty one and the species id for a creature.
team() {
    python3 - "$src/tests/e2e" "$1" <<'PY'
import sqlite3, sys
sys.path.insert(0, sys.argv[1])
from packed import unpack
packed = sqlite3.connect(sys.argv[2]).execute("SELECT creatures FROM saves WHERE savegameindex=0").fetchone()[0]
places = unpack(packed).split("|")[0].split(",")
print(" ".join(str(int(unpack(p).split("|")[2], 36)) if p else "-" for p in places[:3]))
PY
}

# same A B X0 Y0 X1 Y1: whether the box (x0, y0)-(x1, y1) of two shots is the same picture. The
# box is in design units from the screen's centre, as taps are, and is cut to the shot.
same() {
    python3 - "$src/tests/e2e" "$@" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from pngdiff import read_png
(w, h, bpp, a), (_, _, _, b) = read_png(sys.argv[2]), read_png(sys.argv[3])
scale = min(w / 960, h / 640)
to_x = lambda v: min(w, max(0, round(w / 2 + int(v) * scale)))
to_y = lambda v: min(h, max(0, round(h / 2 + int(v) * scale)))
x0, x1 = to_x(sys.argv[4]), to_x(sys.argv[6])
y0, y1 = to_y(sys.argv[5]), to_y(sys.argv[7])
diff = sum(any(abs(i - j) > 12 for i, j in zip(a[y][x * bpp:x * bpp + 3], b[y][x * bpp:x * bpp + 3]))
           for y in range(y0, y1) for x in range(x0, x1))
sys.exit(0 if diff / ((x1 - x0) * (y1 - y0)) < 0.01 else 1)
PY
}

# health FILE N: the saved health of the team's creature N (0 the leader), from a saves database
# or a fixture.
health() {
    python3 - "$src/tests/e2e" "$1" "$2" <<'PY'
import json, sqlite3, sys
sys.path.insert(0, sys.argv[1])
from packed import unpack
where = sys.argv[2]
if where.endswith(".json"):
    packed = json.load(open(where))["creatures"]
else:
    packed = sqlite3.connect(where).execute("SELECT creatures FROM saves WHERE savegameindex=0").fetchone()[0]
print(int(unpack(unpack(packed).split("|")[0].split(",")[int(sys.argv[3])]).split("|")[5], 36))
PY
}

# field FILE N I: field I of the saved team's creature N (0 the leader), read as a base-36 number.
field() {
    python3 - "$src/tests/e2e" "$@" <<'PY'
import sqlite3, sys
sys.path.insert(0, sys.argv[1])
from packed import unpack
packed = sqlite3.connect(sys.argv[2]).execute("SELECT creatures FROM saves WHERE savegameindex=0").fetchone()[0]
print(int(unpack(unpack(packed).split("|")[0].split(",")[int(sys.argv[3])]).split("|")[int(sys.argv[4])], 36))
PY
}

# bag FILE ITEM: how many of the item the saved bag holds (0 for none).
bag() {
    python3 - "$src/tests/e2e" "$1" "$2" <<'PY'
import sqlite3, sys
sys.path.insert(0, sys.argv[1])
from packed import unpack
packed = sqlite3.connect(sys.argv[2]).execute("SELECT inventory FROM saves WHERE savegameindex=0").fetchone()[0]
items = dict(p.split(",")[:2] for p in unpack(packed).split("|") if p)
print(items.get(sys.argv[3], 0))
PY
}

# quests FILE: the saved quests as "<active ids>|<completed ids>".
quests() {
    python3 - "$src/tests/e2e" "$1" <<'PY'
import sqlite3, sys
sys.path.insert(0, sys.argv[1])
from packed import unpack
packed = sqlite3.connect(sys.argv[2]).execute("SELECT quests FROM saves WHERE savegameindex=0").fetchone()[0]
print("|".join(unpack(packed).split("|")[:2]))
PY
}


load_slot() { printf 'wait 300\ntap -170 90\nwait 300\ntap -20 -120\nwait 2500\n'; }

# Load the slot, walk west along the road to the garden and up into its long grass, then up and
# down its rows until a wild creature jumps out (the seed and the fixed step make it the same).
walk_in() {
    load_slot
    printf 'tap -400 0\nwait 2200\ntap -400 0\nwait 2200\ntap -80 -160\nwait 1500\n'
    python3 - <<'PY'
moves = ([(-80, 0)] * 4 + [(0, -80)] + [(80, 0)] * 4 + [(0, -80)]) * 3
for x, y in moves[:26]:
    print(f"tap {x} {y}\nwait 700")
PY
    echo "wait 2500"
}

# use_item X Y N: load the slot, open the bag from the bar, take the item at (X, Y) of its grid and
# give it to the team's creature N (0 or 1) under "CHOOSE A MONSTER".
use_item() {
    load_slot
    printf 'tap 300 -275\nwait 2000\ntap %s %s\nwait 1500\ntap %s 215\nwait 300\n' "$1" "$2" $((-400 + 120 * $3))
}

# ---- moves: the leader (hurt, so that loading the slot does not restore its uses) has a first
# move with no uses left
slot "$src/tests/e2e/fixtures/slot_battle_ready.json" \
    'm = unpack(team[0][12]).split("#"); m[0] = m[0].split("@")[0] + "@0"; team[0][12] = pack("#".join(m)); team[0][5] = b36(30); team[0][20] = b36(time.time())' \
    "$work/empty_move.json"
{
    walk_in
    echo "tap -360 275"   # the empty move: nothing happens
    echo "wait 1500"
    echo "shot dead_empty_move"
    echo "tap -125 275"   # a move with uses, then the power wheel's two taps
    echo "wait 900"
    echo "tap 0 0"
    echo "wait 900"
    echo "tap 0 0"
    echo "wait 6000"
    echo "quit"
} > "$work/moves.txt"
play_slot moves "$work/empty_move.json"
before=$(health "$work/empty_move.json" 0)
after=$(health "$data/zmdb5.db" 0)
[ "$after" -lt "$before" ] || { echo "moves: no turn ran after the empty move (the leader's health $before, then $after)"; status=1; }
check_shot dead_empty_move

# ---- peak: the Peak, with the first quest open again
slot "$src/tests/e2e/fixtures/slot_battle_ready.json" \
    'd["lastMap"] = "Dittisham Peak"; q = unpack(d["quests"]).split("|"); q[1] = ",".join(i for i in q[1].split(",") if i != "999"); d["quests"] = pack("|".join(q))' \
    "$work/peak.json"
{ load_slot; echo "shot dead_peak_arrival"; echo "quit"; } > "$work/peak.txt"
play_slot peak "$work/peak.json"
grep -q "MapLoaded / Dittisham Peak" "$work/peak.log" || { echo "peak: no Peak"; status=1; }
check_shot dead_peak_arrival

# ---- panel: the switch of the live-quest panel (its top-left corner at (170, -170))
{
    load_slot
    echo "shot dead_panel_before"
    echo "tap 195 -140"
    echo "wait 1500"
    echo "shot dead_panel_switched"
    echo "quit"
} > "$work/panel.txt"
play_slot panel "$src/tests/e2e/fixtures/slot_battle_ready.json"
# The map below the panel (its lower half) has not moved: the avatar did not walk.
same "$work/shots/dead_panel_before.png" "$work/shots/dead_panel_switched.png" -2000 10 2000 320 ||
    { echo "panel: the map moved after the switch's tap"; status=1; }
check_shot dead_panel_switched

# ---- lineup: one creature, dragged from the first team place to the third
slot "$src/tests/e2e/fixtures/slot_battle_ready.json" 'team[1:] = []' "$work/alone.json"
{
    load_slot
    echo "tap -20 -275"
    echo "wait 2000"
    echo "drag -150 -90 150 -90 800"
    echo "wait 1500"
    echo "shot dead_lineup_alone"
    echo "tap -20 -275"
    echo "wait 1500"
    echo "quit"
} > "$work/lineup.txt"
play_slot lineup "$work/alone.json"
places=$(team "$data/zmdb5.db")
[ "${places%% *}" != "-" ] || { echo "lineup: the team is saved as '$places'"; status=1; }
check_shot dead_lineup_alone

# ---- mayor: up to the talk spot below the Mayor (7, 2), then a tap on him
slot "$src/tests/e2e/fixtures/slot_battle_ready.json" 'd["lastMap"] = "Mayors Office"' "$work/mayor.json"
# The Mayor's x on screen, in design units: where the screen is wider than the office (2400x1080
# in the layout run), the office stands against the screen's right edge and the Mayor further right.
mayor=5
[ "${ZV_LAYOUT_SIZE:-}" = 2400x1080 ] && mayor=31
beside=$((mayor - 37))
for case in "head $mayor -140" "beside $beside -100"; do
    read -r name x y <<< "$case"
    {
        load_slot
        printf 'tap 0 -190\nwait 3000\ntap 0 -160\nwait 2500\n'
        echo "tap $x $y"
        echo "wait 1500"
        echo "shot dead_mayor_$name"
        echo "quit"
    } > "$work/mayor_$name.txt"
    play_slot "mayor_$name" "$work/mayor.json"
    check_shot "dead_mayor_$name"
done
# and a finger dragged from the talk spot up onto his tile, beside his picture: the avatar keeps to
# the talk spot, and the Mayor and the avatar below him look as they did before the drag
{
    load_slot
    printf 'tap 0 -190\nwait 3000\ntap 0 -160\nwait 2500\n'
    echo "shot dead_mayor_drag_before"
    echo "drag $beside -20 $beside -100 300"
    echo "wait 2500"
    echo "shot dead_mayor_dragged"
    echo "quit"
} > "$work/mayor_drag.txt"
play_slot mayor_drag "$work/mayor.json"
same "$work/shots/dead_mayor_drag_before.png" "$work/shots/dead_mayor_dragged.png" -60 -130 80 10 ||
    { echo "mayor: the drag onto the Mayor's tile moved the avatar"; status=1; }
check_shot dead_mayor_dragged

# ---- away: the second creature rests hurt (5 health); an hour away from the app
slot "$src/tests/e2e/fixtures/slot_battle_ready.json" \
    'now = time.time(); d["lastSaveTime"] = int(now * 1000); team[1][5] = b36(5); team[1][21] = "1"; team[1][20] = b36(now)' \
    "$work/resting.json"
{ load_slot; echo "away 3600"; echo "wait 1500"; echo "quit"; } > "$work/away.txt"
play_slot away "$work/resting.json"
rested=$(health "$data/zmdb5.db" 1)
[ "$rested" -gt 40 ] || { echo "away: the resting creature has $rested health after an hour away"; status=1; }
grep -q "Unload" "$work/away.log" || { echo "away: the app never went to the background"; status=1; }

# ---- board: the catch of battle.sh, then the leaderboard
{
    walk_in
    printf 'tap 50 -250\nwait 1500\ntap 165 -115\nwait 800\ntap -300 210\nwait 7000\n'
    printf 'tap -140 -250\nwait 1500\ntap 260 140\nwait 1500\ntap 165 -115\nwait 800\ntap -300 210\nwait 1500\n'
    for leg in 500 1500 2000; do echo "wait $((leg * 21 + 1000))"; echo "tap 0 0"; done
    echo "wait 6000"
    echo "tap -340 -200"
    echo "wait 1000"
    echo "shot dead_board_open"
    echo "tap 261 140"
    echo "wait 1000"
    echo "shot dead_board_closed"
    echo "quit"
} > "$work/board.txt"
play_slot board "$src/tests/e2e/fixtures/slot_battle_ready.json"
grep -q "Leaderboard creatures_caught" "$work/board.log" || { echo "board: the leaderboard was not asked for"; status=1; }
check_shot dead_board_open
check_shot dead_board_closed

# ---- doorman: down Kingsbridge's road from the start tile, east along the main road to (55, 21),
# then a tap on (56, 20) below the tower's door (56, 19), which the doorman on (57, 20) watches
slot "$src/tests/e2e/fixtures/slot_battle_ready.json" 'd["lastMap"] = "Kingsbridge"' "$work/kingsbridge.json"
{
    load_slot
    for i in 1 2 3 4; do printf 'tap 0 300\nwait 2500\n'; done
    printf 'tap 0 160\nwait 1500\n'
    for i in 1 2 3 4 5; do printf 'tap 400 0\nwait 2500\n'; done
    echo "tap 200 -80"
    echo "wait 3000"
    echo "shot dead_doorman_speaks"
    echo "tap 261 140"
    echo "wait 3000"
    echo "shot dead_doorman_dumped"
    echo "quit"
} > "$work/doorman.txt"
play_slot doorman "$work/kingsbridge.json"
grep -q "MapLoaded / Cartel HQ" "$work/doorman.log" && { echo "doorman: the tower was entered"; status=1; }
check_shot dead_doorman_speaks
check_shot dead_doorman_dumped

# ---- ash: Dock Dues (which follows Trouble on the Quay) taken, Rex (5) beaten and his bag of ash (81) held, the
# leader far above the bullies' level. From the start tile down to (23, 7), a tap on Rita on (26, 9):
# her challenge, four turns, the end screen closed and her last words too; then west along the road
# to (11, 10) and a tap on Nell on (8, 12), whose dialog takes the quest back.
slot "$src/tests/e2e/fixtures/slot_battle_ready.json" \
    'd["lastMap"] = "Greenway Docks"; d["quests"] = pack("24|999,1000,1014,1015,12,13,14|"); d["npcDefeats"] = pack("5,Greenway Docks,Crane Bully Rex,0|"); d["inventory"] = pack(unpack(d["inventory"]) + "81,1|"); team[0][4] = b36(300000)' \
    "$work/docks.json"
{
    load_slot
    printf 'tap 240 240\nwait 2500\ntap 240 150\nwait 3000\n'
    echo "shot dead_ash_challenge"
    printf 'tap 260 140\nwait 7000\n'
    for i in 1 2 3 4; do printf 'tap -125 275\nwait 900\ntap 0 0\nwait 900\ntap 0 0\nwait 6000\n'; done
    printf 'wait 4000\ntap 0 -290\nwait 3000\ntap 262 140\nwait 1500\ntap 262 140\nwait 1500\n'
    for i in 1 2 3; do printf 'tap -400 0\nwait 2000\n'; done
    printf 'tap -240 150\nwait 3000\n'
    echo "shot dead_ash_handed_in"
    printf 'tap 262 140\nwait 3500\n'
    echo "quit"
} > "$work/ash.txt"
play_slot ash "$work/docks.json"
held=$(bag "$data/zmdb5.db" 81)
taken=$(quests "$data/zmdb5.db")
balance=$(sqlite3 "$data/zmdb5.db" "SELECT currency FROM saves WHERE savegameindex=0" | cut -d'|' -f1)
grep -Eq '\|(.*,)?24(,|$)' <<< "$taken" ||
    { echo "ash: Dock Dues was not taken back (quests '$taken', $held bags of ash held)"; status=1; }
[ "$held" = 0 ] || { echo "ash: the bag still holds $held ash"; status=1; }
[ "$balance" = $((250 + 80 + 85)) ] || { echo "ash: the balance is $balance, not 250 with Rita's 80 and the quest's 85"; status=1; }
check_shot dead_ash_challenge
check_shot dead_ash_handed_in

# ---- ashless: both bullies beaten but no ash held: the live line counts the ash, 0 of 2
slot "$src/tests/e2e/fixtures/slot_battle_ready.json" \
    'd["lastMap"] = "Greenway Docks"; d["quests"] = pack("24|999,1000,1014,1015,12,13,14|"); d["npcDefeats"] = pack("5,Greenway Docks,Crane Bully Rex,0|6,Greenway Docks,Crane Bully Rita,0|")' \
    "$work/ashless.json"
{ load_slot; echo "shot dead_ashless_line"; echo "quit"; } > "$work/ashless.txt"
play_slot ashless "$work/ashless.json"
check_shot dead_ashless_line

# ---- revive: the leader (24 health) knows only Poison. Each turn the wild creature's blow wears the
# leader down and the poison wears the wild creature down; in the turn whose blow fells the leader
# the poison fells the wild creature at the turn's end, and the second creature standing makes it a
# won battle. REVIVE under the leader's bars on the end screen, then CLOSE.
slot "$src/tests/e2e/fixtures/slot_battle_ready.json" \
    'team[0][5] = b36(24); team[0][12] = pack("123@22"); team[0][20] = b36(time.time()); d["inventory"] = pack(unpack(d["inventory"]) + "12,1|")' \
    "$work/poisoner.json"
{
    walk_in
    for i in $(seq 15); do printf 'tap -360 275\nwait 900\ntap 0 0\nwait 900\ntap 0 0\nwait 6000\n'; done
    echo "wait 4000"
    echo "shot dead_revive_fainted"
    echo "tap -300 50"
    echo "wait 2000"
    echo "shot dead_revive_revived"
    echo "tap 0 -290"
    echo "wait 2500"
    echo "quit"
} > "$work/revive.txt"
play_slot revive "$work/poisoner.json"
revived=$(health "$data/zmdb5.db" 0)
[ "$revived" -gt 0 ] || { echo "revive: the leader has $revived health after REVIVE on the end screen"; status=1; }
[ "$(bag "$data/zmdb5.db" 12)" = 0 ] || { echo "revive: the revive is still in the bag"; status=1; }
check_shot dead_revive_fainted
check_shot dead_revive_revived

# ---- rested: the second creature rests of its own accord, hurt (5 health), not fainted; a revive
# (the bag's last item) on it wakes it with half its health, and the revive is spent
slot "$src/tests/e2e/fixtures/slot_battle_ready.json" \
    'now = time.time(); d["lastSaveTime"] = int(now * 1000); team[1][5] = b36(5); team[1][21] = "1"; team[1][20] = b36(now); d["inventory"] = pack(unpack(d["inventory"]) + "12,1|")' \
    "$work/resting_revive.json"
{ use_item 385 -25 1; echo "shot dead_rested_revived"; printf 'wait 1500\nquit\n'; } > "$work/rested.txt"
play_slot rested "$work/resting_revive.json"
[ "$(field "$data/zmdb5.db" 1 21)" = 0 ] || { echo "rested: the revived creature still rests"; status=1; }
[ "$(health "$data/zmdb5.db" 1)" -gt 5 ] || { echo "rested: the revived creature has $(health "$data/zmdb5.db" 1) health"; status=1; }
[ "$(bag "$data/zmdb5.db" 12)" = 0 ] || { echo "rested: the revive is still in the bag"; status=1; }
check_shot dead_rested_revived

# ---- stone: an evolution stone (the bag's last item) on the leader, a Dandylion (1) of level 12,
# which also evolves at level 16: it evolves at once, into a Purrpetal (2), and the stone is spent
slot "$src/tests/e2e/fixtures/slot_battle_ready.json" 'd["inventory"] = pack(unpack(d["inventory"]) + "26,1|")' "$work/stone.json"
{ use_item 385 -25 0; echo "wait 6200"; echo "shot dead_stone_evolved"; echo "quit"; } > "$work/stone.txt"
play_slot stone "$work/stone.json"
[ "$(field "$data/zmdb5.db" 0 2)" = 2 ] || { echo "stone: the leader is of species $(field "$data/zmdb5.db" 0 2), not 2"; status=1; }
[ "$(bag "$data/zmdb5.db" 26)" = 0 ] || { echo "stone: the stone is still in the bag"; status=1; }
check_shot dead_stone_evolved

[ $status -eq 0 ] && echo "e2e dead ends: ok"
exit $status
