#!/usr/bin/env bash
# The opening survives a quit at every step, on the real app headless. Each case plays a new game by
# taps (lib/new_game.txt, then the opening of playthrough/01-opening.txt) up to one step, leaves the
# app there (the script's quit, the window's close, or a kill while it runs), starts it again on the
# same data folder and comes back: by CONTINUE once the starter is taken, before that by PLAY and
# the first slot (the title's CONTINUE waits for a game with a creature). What comes back is shot
# and compared with its reference; then the taps go on from there to the end of the opening, Jaclyn's
# next quest taken, and the saved slot must hold what a run without a quit leaves: the opening's two
# quests done, "Crystal Clear" running, Jaclyn beaten on Dittisham and the first starter (species 4)
# at the head of the roster.
#
# | case       | left at                                        | comes back with                       |
# |------------|------------------------------------------------|---------------------------------------|
# | name       | the name screen, "Ash" typed, not confirmed     | a new game (the gender screen)        |
# | start      | the first map, the first quest open            | the first start on (72, 17) again     |
# | ricky      | Ricky's hand-in, its first page                | Ricky's words, which give her quest   |
# | demo       | the battle Ricky shows, under way              | Ricky's words                         |
# | no_thanks  | "No Thanks" answered, the dialog still open    | the map, the quest panel and arrow    |
# | jaclyn     | Jaclyn's hand-in, its first page               | the starter choice                    |
# | starters   | the starter choice                             | the starter choice                    |
# | confirm    | the chosen starter's confirm view              | the starter choice                    |
# | challenge  | Jaclyn's challenge after the starter           | Jaclyn's challenge                    |
# | battle     | Jaclyn's battle at its start                   | Jaclyn's challenge                    |
# | mid_turn   | Jaclyn's battle while a move plays             | Jaclyn's challenge                    |
# | battle_end | her battle's end screen                        | her talk after it: the next offer     |
# | offer      | that talk, the offer on screen                 | her talk after it: the next offer     |
# | taken      | the next quest taken                           | the map, the quest panel and arrow    |
#
# A case named as the third argument plays alone (ctest runs each as a test of its own); with none,
# all of them play in turn. ZV_UPDATE_REFS=1 writes the references; ZV_KEEP=DIR keeps the runs' files.
source "$(dirname "$0")/lib/app.bash"
cases=(name start ricky demo no_thanks jaclyn starters confirm challenge battle mid_turn battle_end offer taken)
size=960x640
opening="$src/tests/e2e/playthrough/01-opening.txt"
new_game="$src/tests/e2e/lib/new_game.txt"

# Pieces of the taps, without their shots: the opening up to a shot or a line, the opening after a
# shot, the taps that take Jaclyn's next quest (the first ones of the playthrough's next leg).
until_shot() { { cat "$new_game"; sed "/^shot $1\$/q" "$opening"; } | grep -v '^shot '; }
before_line() { { cat "$new_game"; sed "/^$1\$/,\$d" "$opening"; } | grep -v '^shot '; }
after_shot() { sed "1,/^shot $1\$/d" "$opening" | grep -v '^shot \|^#'; }
take_offer() { sed '/^shot play_accepted$/q' "$src/tests/e2e/playthrough/02-dittisham.txt" | grep -v '^shot '; }
# Ricky's words (or his progress talk) closed: the avatar stands before him, as after "No Thanks".
close_talk() { printf 'tap 262 140\nwait 1500\n'; }

# left CASE: the taps that lead to the step. how CASE: quit, close or kill. back CASE: continue or
# slot. then CASE: the taps after coming back.
left() {
    case $1 in
        name) sed '$d' "$new_game" | sed '$d' ;;
        start) until_shot story_start ;;
        ricky) until_shot story_ricky ;;
        # the two page turns, then "Watch Battle"; its battle plays for a while
        demo) before_line "tap 178 140"; printf 'tap -118 135\nwait 6000\n' ;;
        no_thanks) until_shot story_no_thanks ;;
        jaclyn) until_shot story_jaclyn ;;
        starters) until_shot story_starters ;;
        confirm) until_shot story_confirm ;;
        challenge) until_shot story_challenge ;;
        battle) until_shot story_battle ;;
        # the first turn's move button and the power wheel's two taps: its move is playing
        mid_turn) until_shot story_battle; after_shot story_battle | head -5; echo "wait 1500" ;;
        battle_end) until_shot story_battle_end ;;
        offer) until_shot story_battle_map ;;
        taken) until_shot story_battle_map; take_offer ;;
    esac
}
# A kill comes a moment after the step is reached, so it is used only at steps that wait for a tap
# (a battle that plays on by itself would be over by then).
how() {
    case $1 in
        start | starters | offer) echo close ;;
        confirm | battle | battle_end) echo kill ;;
        *) echo quit ;;
    esac
}
back() {
    case $1 in
        name | start | ricky | demo | no_thanks | jaclyn | starters | confirm) echo slot ;;
        *) echo continue ;;
    esac
}
then_() {
    case $1 in
        # the new game again, from the gender screen
        name) sed '1,/^tap -20 -120$/d' "$new_game"; after_shot story_start; take_offer ;;
        start) after_shot story_start; take_offer ;;
        ricky | demo) close_talk; echo "shot quit_ricky_words"; after_shot story_next_quest; take_offer ;;
        # from the start tile to Ricky, whose talk now points at Jaclyn
        no_thanks)
            printf 'tap -320 0\nwait 2000\ntap -160 160\nwait 2500\n'
            close_talk; after_shot story_next_quest; take_offer ;;
        jaclyn | starters | confirm) after_shot story_starters; take_offer ;;
        challenge | battle | mid_turn) after_shot story_challenge; take_offer ;;
        battle_end | offer) take_offer ;;
        taken) ;;
    esac
}

# The reference for what comes back: the opening's own shot where the screen is the one the opening
# shows at that step, else a shot of this script's.
ref() {
    case $1 in
        start) echo story_start ;;
        demo) echo quit_ricky ;;
        jaclyn | starters | confirm) echo story_starters ;;
        challenge | battle | mid_turn) echo story_challenge ;;
        battle_end | offer) echo story_battle_map ;;
        *) echo "quit_$1" ;;
    esac
}

# What the slot's store holds, as "active|done|defeats|species of the first creature".
slot() {
    python3 - "$src/tests/e2e" "$1/save0.json" <<'PY'
import json, sys
sys.path.insert(0, sys.argv[1])
from packed import unpack
d = json.load(open(sys.argv[2]))
active, done = unpack(d.get("quests", "")).split("|")[:2]
# A slot read back while its done part was empty lists id 0 (no quest) as done from then on.
done = ",".join(i for i in done.split(",") if i != "0")
defeats = ";".join(e for e in unpack(d.get("npcDefeats", "")).split("|") if e)
species = ""
team = unpack(d.get("creatures", "")).split("|")[0].split(",")
if team and team[0]:
    species = unpack(team[0]).split("|")[2]
print("|".join([active, done, defeats, species]))
PY
}

status=0
play() {  # CASE: leave the app at the step, come back, go on, check
    local c=$1 dir="$work/$1" rc=0
    local data="$dir/data"
    rm -rf "$dir"; mkdir -p "$dir/shots"
    { left "$c"; echo "shot left"; } > "$dir/left.txt"
    case $(how "$c") in
        quit | close) how "$c" >> "$dir/left.txt" ;;
        # No end: the app runs on at the step until it is killed.
        kill) echo "wait 100000000" >> "$dir/left.txt" ;;
    esac
    local frames=60000
    [ "$(how "$c")" != kill ] || frames=100000000
    "$app" --headless --size "$size" --fixed-step 16 --seed 1 --data-dir "$data" --script "$dir/left.txt" \
        --shot-dir "$dir/shots" --frames $frames > "$dir/left.log" 2>&1 &
    local pid=$!
    if [ "$(how "$c")" = kill ]; then
        local n=0
        until [ -s "$dir/shots/left.png" ] || [ $n -ge 1200 ] || ! kill -0 "$pid" 2>/dev/null; do
            sleep 0.1; n=$((n + 1))
        done
        kill -KILL "$pid" 2>/dev/null || { echo "$c: the app was gone before the kill"; status=1; }
        wait "$pid" 2>/dev/null || true
    else
        wait "$pid" || rc=$?
        [ $rc -eq 0 ] || { echo "$c: leaving by $(how "$c") exited with $rc"; tail -20 "$dir/left.log"; status=1; return; }
    fi
    [ -s "$dir/shots/left.png" ] || { echo "$c: the step was never reached"; tail -20 "$dir/left.log"; status=1; return; }
    {
        echo "wait 300"
        if [ "$(back "$c")" = continue ]; then
            echo "tap 0 185"
        else
            printf 'tap -170 90\nwait 300\ntap -20 -120\n'
        fi
        echo "wait 3000"
        echo "shot $(ref "$c")"
        then_ "$c"
        echo "quit"
    } > "$dir/back.txt"
    rc=0
    "$app" --headless --size "$size" --fixed-step 16 --seed 1 --data-dir "$data" --script "$dir/back.txt" \
        --shot-dir "$dir/shots" --frames 60000 > "$dir/back.log" 2>&1 || rc=$?
    [ $rc -eq 0 ] || { echo "$c: coming back exited with $rc"; tail -20 "$dir/back.log"; status=1; return; }
    check_shots "$src" "$size" "$dir/shots" "$(ref "$c")" || status=1
    # After Ricky's words the quest panel and its arrow point at Jaclyn.
    case $c in ricky | demo) check_shots "$src" "$size" "$dir/shots" quit_ricky_words || status=1 ;; esac
    local got
    got=$(slot "$data") || { echo "$c: the slot cannot be read"; status=1; return; }
    [ "$got" = "1013|999,1000|4,Dittisham,Jaclyn,0|4" ] ||
        { echo "$c: the story did not go on to Jaclyn's next quest: the slot holds '$got'"; status=1; }
}

all=" ${cases[*]} "
[ $# -lt 3 ] || cases=("$3")
for c in "${cases[@]}"; do
    case $all in *" $c "*) ;; *) echo "no case '$c'"; exit 2 ;; esac
    play "$c"
done
[ $status -eq 0 ] && echo "e2e story quit ${3:-}: ok"
exit $status
