#!/usr/bin/env bash
# The opening of the story on the real app, headless, by taps alone. A new game with a typed name;
# the avatar walks to Ricky, whom the first quest names, and talks: three pages of thanks, then
# "No Thanks" to the demonstration battle, which hands the next quest out (the live-quest panel
# and its arrow now point at Jaclyn). A walk to Jaclyn and a talk hand that quest in; closing the
# talk opens the starter choice; the first starter is chosen and taken with SELECT; the map comes
# back and Jaclyn's tutorial challenge opens the first battle, won by three turns of KICK (its end
# screen, CLOSE, the map again). The app exits with 0, and the slot's
# store holds both quests done and the starter in the roster. Quitting with the bar's lineup open
# exits 0 as well. A second run names the starter "Sparky" by a tap on the field and typed keys,
# and the slot's roster holds that name.
# Shots are compared with tests/e2e/ref/<size>/ (ZV_UPDATE_REFS=1 writes them instead).
source "$(dirname "$0")/lib/app.bash"

# The opening's taps are the first part of the whole playthrough (playthrough/01-opening.txt).
{ cat "$src/tests/e2e/lib/new_game.txt" "$src/tests/e2e/playthrough/01-opening.txt"; echo quit; } > "$work/story.txt"

# The starter named by taps and keys: the opening up to the confirm view, a tap on the name field,
# "Sparky" typed in place of the species name, SELECT.
{ cat "$src/tests/e2e/lib/new_game.txt"; sed '/^shot story_confirm$/q' "$src/tests/e2e/playthrough/01-opening.txt" | grep -v '^shot '
  cat <<'SCRIPT'; } > "$work/name_starter.txt"
tap 0 -170
wait 100
text Sparky
wait 100
shot story_confirm_named
tap 350 285
wait 7000
quit
SCRIPT

# Quitting with a window of the bar open (the lineup) also exits 0.
{ cat "$src/tests/e2e/lib/new_game.txt"; cat <<'SCRIPT'; } > "$work/quit_lineup.txt"
tap -20 -275
wait 1500
quit
SCRIPT

status=0
compare() {  # size shot
    check_shots "$src" "$1" "$work/$1" "$2" || status=1
}

# The slot's store, unpacked: "quests" is the compressed list of active and done quests.
unpack() {  # data key
    python3 - "$1/save0.json" "$2" <<'PY'
import base64, json, sys, zlib
d = json.load(open(sys.argv[1]))
raw = zlib.decompress(base64.b64decode(d[sys.argv[2]]))
sys.stdout.write(raw.decode("latin-1"))
PY
}

for size in 960x640 1280x800; do
    mkdir -p "$work/$size"
    data="$work/data-$size"
    rc=0
    "$app" --headless --size "$size" --fixed-step 16 --seed 1 --data-dir "$data" --script "$work/story.txt" \
        --shot-dir "$work/$size" > "$work/$size.log" 2>&1 || rc=$?
    if [ $rc -ne 0 ]; then
        echo "app exited with $rc at $size"
        tail -20 "$work/$size.log"
        exit 1
    fi
    for shot in story_start story_ricky story_no_thanks story_next_quest story_jaclyn story_starters story_confirm \
        story_challenge story_battle story_battle_end story_battle_map; do
        compare "$size" "$shot"
    done
    quests=$(unpack "$data" quests)
    done_list=${quests#*|}
    done_list=${done_list%%|*}
    case ",$done_list," in *,999,*) ;; *) echo "$size: quest 999 is not done ($quests)"; status=1 ;; esac
    case ",$done_list," in *,1000,*) ;; *) echo "$size: quest 1000 is not done ($quests)"; status=1 ;; esac
    name=$(sqlite3 "$data/zmdb5.db" "SELECT playername FROM saves WHERE savegameindex=0")
    [ "$name" = "Ash" ] || { echo "$size: the saves table holds '$name'"; status=1; }
    # The roster's first record, itself packed: its third field is the species (4, the first starter).
    species=$(python3 - "$data/save0.json" <<'PY'
import base64, json, sys, zlib
d = json.load(open(sys.argv[1]))
raw = zlib.decompress(base64.b64decode(d["creatures"]))
first = raw.split(b"<>", 1)[1].split(b"|", 1)[0]
print(zlib.decompress(base64.b64decode(first)).split(b"<>", 1)[1].split(b"|")[2].decode())
PY
)
    [ "$species" = 4 ] || { echo "$size: the roster's first creature is of species '$species', not the starter"; status=1; }
done
rc=0
"$app" --headless --size 960x640 --fixed-step 16 --seed 1 --data-dir "$work/data-named" --script "$work/name_starter.txt" \
    --shot-dir "$work/named" > "$work/named.log" 2>&1 || rc=$?
[ $rc -eq 0 ] || { echo "naming the starter exited with $rc"; tail -5 "$work/named.log"; status=1; }
check_shots "$src" 960x640 "$work/named" story_confirm_named || status=1
# The roster's first record holds the typed name (its second field, itself packed).
named=$(python3 - "$work/data-named/save0.json" <<'PY'
import base64, json, sys, zlib
d = json.load(open(sys.argv[1]))
raw = zlib.decompress(base64.b64decode(d["creatures"]))
first = raw.split(b"<>", 1)[1].split(b"|", 1)[0]
fields = zlib.decompress(base64.b64decode(first)).split(b"<>", 1)[1].split(b"|")
print(zlib.decompress(base64.b64decode(fields[1])).split(b"<>", 1)[-1].decode("latin-1"))
PY
)
[ "$named" = Sparky ] || { echo "the starter is saved as '$named', not as typed"; status=1; }
rc=0
"$app" --headless --size 960x640 --fixed-step 16 --seed 1 --data-dir "$work/data-lineup" --script "$work/quit_lineup.txt" \
    > "$work/lineup.log" 2>&1 || rc=$?
[ $rc -eq 0 ] || { echo "quitting with the lineup open exited with $rc"; tail -5 "$work/lineup.log"; status=1; }
[ $status -eq 0 ] && echo "e2e story: ok"
exit $status
