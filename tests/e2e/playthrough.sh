#!/usr/bin/env bash
# The main story played by taps on the real app, headless, from the new game to its end (quest 76
# handed in to the Village Elder in Greenway, every main quest done):
# the opening (a typed name, Ricky, Jaclyn, the starter, Jaclyn's battle), then in Dittisham the quests
# Crystal Clear, the catching lesson (a Mothball caught with bait and a crystal), Packed and Ready, the
# Captain's test (a trainer battle with Logan) and the Moxtail quest taken; the ranch visited from the
# bar. The app is quit and started again: CONTINUE brings back the same map and tile (the shot matches
# the one taken before the quit) and the slot's map, balances, quests, defeats, bag and roster read the
# same. Then the store sells two bags of seeds, a wild Mothball is fled in the east field and a wild
# Moxtail is caught. Started once more, the avatar walks the road west through the doorway to Dittisham
# Peak, where the ranger takes the Moxtail quest back and gives Peak Patrol. In the next run Mothball
# goes to the front of the lineup and wins wild battles in the Peak's long grass (healed in the ranch
# between them); in the next, the trainer Show-off Dax is beaten, with a swap to Flofox in the battle.
# In the last, talents are placed in the ranch and potions bought, Show-off Kit is beaten with both
# potions used in the battle, Peak Patrol goes back to the Captain and Report to the Post to Phil, whose
# parcel is carried down the lane through the doorway to Greenway and handed in to Marla; her Harbour
# Helper is taken and the world map opened and closed. In the next, the team rests in the ranch, two
# crystals are bought, a wild Chipmunkey is fled in Greenway's south field and a wild Niptune caught;
# Harbour Helper goes back to Mikel on the jetty and his Trouble on the Quay is taken. In the next, Toll
# Tobias and Toll Tilly are beaten at the south gate (potions bought and drunk) and Trouble on the Quay
# goes to Foreman Brack in the docks; in the next, three wild Scuda are beaten in the shallows, the two
# hooded arsonists on the far pier, and Smoke on the Water goes to Constable Jorge. In the next, on
# copies of the slot, the game is quit at each story step at the harbour gate (THE FIRE, the Elder's
# battle, The Blame, his words after it, the sailor's offer in Bowden) and comes back by CONTINUE to a
# story that goes on. In the next, THE
# FIRE stops the avatar at the harbour gate, the story battle against the Elder's level-100 Ruvurori is
# lost, The Blame is shown, the Elder takes Before the Elder back and banishes the avatar to Bowden,
# where the sailor Antonio gives Washed Ashore; it goes to Ben, his Colosseum Ready is taken, and the
# world map's first paid flight leads from the Bowden Colosseum back to Bowden. In the next, a wild
# Dragonfry is caught on the sea wall and Colosseum Ready goes to Gaius, whose Five in the Ring is
# taken. In the next, the Dragonfry goes from the ranch to the front of the lineup, the five rest
# whole, and a wild Dragonfry on the sea wall is beaten; in the next, seventy more are beaten there,
# one game each, and the Dragonfry grows from level 13 to 17; in the next, Gladiator Vera is beaten in
# the Colosseum with Super Potions drunk between the blows, the first of Five in the Ring's five; in the
# next, Gladiator Nova is beaten there, her Strutwing outlasted with Ignite and Super Potions, the
# second of the five; in the next, Gladiator Titus, the third, with Ignite struck only when whole. In
# the next, three crystals are bought and a wild Snozo is caught in Bowden's east field and put in the
# lineup; in the next, Gladiator Rufus, the fourth, is burnt down by the Dragonfry between Super
# Potions; in the next, the Snozo beats Gladiator Magnus, the fifth; in the next, Five in the Ring
# goes to Gaius and A Clever Friend to Professor Quill in the Science Lab, and Field Research is
# taken; in the next, in Dart Forest, a wild Equinair and a wild Alistinker are caught with baits and
# crystals and Field Research goes to Ranger Hazel; in the next three the Hooded Camper, Scout and
# Cook are beaten, and The Forest Watch goes to Captain Pearl in Salcombe, reached through Bowden's
# west doorway; in the next, a wild Coralpie and a wild Tortipous are caught on Salcombe's beach,
# The Witch's Shells goes to the Salcombe Witch and Horns of the Tide is taken; in the next, the
# Alistinker leads, two wild Krabkens and three wild Tidalhorns are beaten by the tide pools for two
# Coral Horns, Horns of the Tide goes to Arena Master Dory in the Salcombe Colosseum and Champion of
# the Sands is taken; in the next, Champions Coral, Reef, Sandy and Wade are beaten there; in the
# next, Super Potions are bought, the Dragonfry leads and beats Champion Marina's Maulverine, the
# Alistinker her Tidalhorn, Champion of the Sands goes to Dory and Smoke in the Hills is taken; in
# the next, the avatar walks through Salcombe's west doorway to Ashburton, where Smoke in the Hills
# goes to Warden Ember and Cold Forges is taken; in the next, a Magma Cake and Fire Crystals catch a
# wild Cinduck by the hot spring and a wild Sootimander on the warm rocks, Cold Forges goes to Chief
# Cinder and Trial by Fire is taken; in the next, the Tortipous leads, its Whiplash beats Fire-eater
# Blaze in the Ashburton Colosseum, the first of Trial by Fire's five; in the next, the Cinduck joins
# the lineup and with the Tortipous beats Fire-eater Char, the second; in the next, Fire-eater Flick,
# the third; in the next, Fire-eater Scald, the fourth; in the next, Super Potions are bought and
# Fire-eater Pyra, the fifth, is beaten, the Coralpie felling her Flamoose after the Tortipous and the
# Cinduck have fallen; Trial by Fire goes to Arena Master Ignatius, and Chief Cinder's Into Kings Cave
# is taken; in the next, the avatar goes up the mine road to Kings Cave, where Saboteur Grit, the
# first of Into Kings Cave's three, is beaten; in the next, the Alistinker joins the lineup and
# Saboteur Slate, the second, is beaten; in the next, Super Potions are bought, Saboteur Flint, the
# third, is beaten, Into Kings Cave goes to Ossie the miner and Through the Mountain is taken; in
# the next, a wild Brak and a wild Dozer are caught in the cave, the avatar walks through its north
# tunnel to Kingsbridge, Through the Mountain goes to Barnaby the town crier and The Mayor's Door is
# taken; in the next, The Mayor's Door goes to the Mayor in her office and Up the Tower is taken; in
# the next, the Dozer leads into the Cartel's tower, where Goon Bruno, the first of Up the Tower's
# seven, is beaten on its first floor; in the next, Goon Bette there, the second; in the next, Goon
# Carlo on the second floor, the third; in the next, Goon Cass there, the fourth; in the next,
# Goon Dino on the third floor, the fifth; in the next, Goon Dot there, the sixth; in the next, Goon
# Enzo on the fourth floor, the seventh, and Up the Tower goes to Agent Willa outside, whose The Top
# Floor is taken; in the next, Hyper Potions are bought and Vex, the Cartel's boss, is beaten on the
# tower's top floor and takes The Top Floor back; in the next, the avatar goes down and out of the
# tower, takes Detective Holloway's East to Alvington and walks through Kingsbridge's east doorway to
# Alvington, where it goes to Sheriff Marigold and her Power Cut is taken; in the next, a wild Amperor
# and a wild Joltermite are caught in Alvington's long grass, Power Cut goes to Inventor Sprocket and
# his Lost in the Maze is taken; in the next, the Amperor leads into the Alvington Maze, where Maze
# Runner Ida, the first of Lost in the Maze's three, is beaten; in the next, Maze Runner Jem, the
# second; in the next, Maze Runner Kai, the third, and Lost in the Maze goes to Inventor Sprocket,
# whose Thunder Cup is taken; in the next, Challenger Volt, the first of the Thunder Cup's five, is
# beaten in the Alvington Colosseum; in the next, Challenger Amp, the second; in the next,
# Challenger Watt, the third; in the next, Challenger Ohm, the fourth; in the next, Challenger Flux,
# the fifth, and the Thunder Cup goes to Arena Master Tess; in the next, Sheriff Marigold's Case
# Closed is taken and handed straight back, and her The Frozen North taken; in the next, the avatar
# walks through Alvington's north doorway to Long Reach, where The Frozen North goes to Mountaineer
# Frost and his Snow Friends is taken; in the next, Advanced Ice Crystals are bought and a wild
# Snowyrm, Ursnobal and Yeticrab caught, Snow Friends goes to Frost and his Ice Crown is taken; in
# the next, the three lead into the Reach Colosseum, where Ice Champion Hail is beaten; in the next
# three, after Hyper Potions are bought, Ice Champions Sleet, Rime and Floe; in the next, Ice Champion
# Berg, the Ice Crown goes to Arena Master Boreas and Frost's The Avalanche Road is taken; in the next
# three, Avalanche Goons Per, Ola and Nils are beaten on the road west, The Avalanche Road goes to
# Frost and The Seers' Town is taken; in the next, the avatar walks through Long Reach's west doorway
# to Blackhawton, The Seers' Town goes to Seer Nyx and her Arcane Arena is taken; in the next, a wild
# Quirkat, Spoompkin and Spooflit are caught and lead the lineup; in the next five, the Quirkat leads
# into the Blackhawton Colosseum and Mystics Sable, Onyx, Raven, Ebon and Dusk are beaten, and the
# Arcane Arena goes to Arena Master Umbra; in the next, Nyx's The Vision is taken and handed straight
# back, and Back to Kingsbridge taken; in the next, the avatar walks through Dart Forest to
# Kingsbridge, where it goes to Detective Holloway and Gym Secrets is taken; in the next two, Fake
# Trainers Moe and Joe are beaten in the Monster Gym and Gym Secrets goes to Coach Brawn; in the next,
# Librarian Page's The Sealed Letter is taken in the Central Library; in the next, the avatar walks
# home through Dart Forest, Blackhawton and Jamestown to Dittisham, where the letter goes to Jaclyn
# and The Jamestown Seven is taken; in the next seven, Arthur, Beatrice, Cedric, Delphine, Edmund,
# Fenella and Gideon of the Seven are beaten in Jamestown, the Seven go to Judge Constance and The
# Elder's Apology is taken; in the last, the avatar walks through Dittisham to Greenway, where the
# Elder's Apology goes to the Village Elder: the final save holds the story flag and every main quest
# of the content done. Each of the legs from
# the harbour on ends with a quit and CONTINUE that leaves the slot as it was. Each run exits with 0;
# the final save holds the map, the quests, the defeats, the twenty-two creatures, the bag, the balances
# and the story flag. Shots are
# compared with tests/e2e/ref/<size>/ (ZV_UPDATE_REFS=1 writes them instead). The taps are in
# tests/e2e/playthrough/*.txt; the later legs' are written by playthrough/author.py from the *.plan
# beside them, the battles' turns found by playthrough/find_turns.py. What the slot must read after
# each leg, part by part, is in playthrough/slots/<leg>.slot (ZV_UPDATE_REFS=1 writes it, with the
# shots, from the run).
#
# Each run is a leg. Given a size and a leg (the third and fourth argument), one leg plays on the
# slot and shots the leg before left in the build's e2e-playthrough/<size>/ folder; ctest runs each
# leg as a test of its own, after the one before it has passed, the two sizes side by side. With
# no size and leg given, both sizes play every leg in turn, in a temporary folder. CMake reads the
# sizes and the legs, in order, from the two lines below.
source "$(dirname "$0")/lib/app.bash"
scripts="$src/tests/e2e/playthrough"
sizes=(960x640 1280x800)
legs=(village reload field peak grass dax greenway harbour quay shoals firequit fire dragonfry training grind vera nova titus snozo rufus magnus lab forest camper scout cook shells horns sands marina ashburton forges blaze char flick scald pyra grit slate flint dig mayor bruno bette carlo cass dino dot enzo vex alvington power ida jem kai volt amp watt ohm flux closed reach snow hail sleet rime floe berg per ola nils west spook sable onyx raven ebon dusk vision holloway moe joe library homecoming arthur beatrice cedric delphine edmund fenella gideon elder)

# The slot's state, one line a part: map, balances, quests, NPC defeats, bag, the roster as its
# species ids in team order, their levels, and the story flag (1 once the Elder's battle is over).
slot_state() {  # data dir
    python3 - "$src/tests/e2e" "$1/zmdb5.db" <<'PY'
import sqlite3, sys
sys.path.insert(0, sys.argv[1])
from packed import unpack
row = sqlite3.connect(sys.argv[2]).execute(
    "SELECT lastMap, currency, quests, npcvictories, inventory, creatures, ruvuroriDone FROM saves WHERE savegameindex=0").fetchone()
team = [unpack(p).split("|") for p in unpack(row[5]).split("|")[0].split(",") if p]
print("map", row[0])
print("balances", row[1])
print("quests", unpack(row[2]))
print("defeats", unpack(row[3]))
print("bag", unpack(row[4]))
print("roster", ",".join(str(int(c[2], 36)) for c in team))
# Levels from the experience (base 36), by the game's one table: level L starts at 1.25 (L - 1)^3.5.
print("levels", ",".join(str(sum(1 for n in range(1, 100) if int(1.25 * n ** 3.5) <= int(c[4], 36)) + 1) for c in team))
print("story", row[6] or 0)
PY
}

# Each size plays in its own folders; a leg picks up what the leg before left there.
leg() {  # size leg
    local size=$1 name=$2 status=0
    local data="$state/$size/data" shots="$state/$size/shots"
    expect() {  # what got wanted
        [ "$2" = "$3" ] || { echo "$size: $1 reads '$2', not '$3'"; status=1; }
    }
    line() { grep "^$2 " <<< "$1" | cut -d' ' -f2-; }
    # The whole slot after a leg, part by part, against playthrough/slots/<leg>.slot (one line a part,
    # as slot_state prints it). ZV_UPDATE_REFS=1 writes the file from the run instead, as it does the
    # shots' references: look at what changed before keeping it.
    expect_state() {  # leg
        local file="$scripts/slots/$1.slot" got part want
        got=$(slot_state "$data")
        if [ "${ZV_UPDATE_REFS:-0}" = 1 ] && [ -z "${ZV_LAYOUT_SIZE:-}" ]; then
            mkdir -p "$scripts/slots"
            printf '%s\n' "$got" > "$file.$size" && mv "$file.$size" "$file"
            return
        fi
        [ -s "$file" ] || { echo "$size: no slot state $file"; status=1; return; }
        [ "$(cut -d' ' -f1 "$file")" = "$(cut -d' ' -f1 <<< "$got")" ] \
            || { echo "$size: $file names other parts than the slot has"; status=1; }
        while read -r part want; do
            expect "the $part after $1" "$(line "$got" "$part")" "$want"
        done < "$file"
    }
    # With a fixed step the wall clock runs with the game's frames from the start of each run, so a run
    # ends minutes "later" than it took; each run after the reload starts an hour on from the last, so
    # what waits on the clock (a creature resting in the ranch) has surely finished.
    run() {  # name clock-offset-seconds script...
        local name=$1 offset=$2 rc=0
        shift 2
        cat "$@" > "$work/$size-$name.txt"
        "$app" --headless --size "$size" --fixed-step 16 --seed 1 --clock-offset "$offset" --data-dir "$data" \
            --script "$work/$size-$name.txt" --shot-dir "$shots" > "$work/$size-$name.log" 2>&1 || rc=$?
        [ $rc -eq 0 ] || { echo "$size $name: the app exited with $rc"; tail -20 "$work/$size-$name.log"; }
        return $rc
    }
    expect_shots() { check_shots "$src" "$size" "$shots" "$@" || status=1; }
    # A quit and CONTINUE at the end of a leg: the slot reads the same, part for part, after the load.
    expect_reload() {  # leg
        local saved
        saved=$(slot_state "$data")
        run "$1-continue" 0 "$scripts/03-continue.txt" || { status=1; return; }
        expect "the slot after $1's reload" "$(slot_state "$data")" "$saved"
    }
    # A line the leg's run must have logged, and a walk that must meet no wild creature.
    expect_in_log() {  # leg pattern what-went-wrong
        grep -q "$2" "$work/$size-$1.log" || { echo "$size: $3"; status=1; }
    }
    expect_no_wild() {  # leg
        ! grep -q "Wild battle" "$work/$size-$1.log" || { echo "$size: a wild battle on the way"; status=1; }
    }
    # The end of a leg from the harbour on: the slot as stored, the shots, then a quit and CONTINUE.
    expect_leg() {  # leg shot...
        local leg=$1
        shift
        expect_state "$leg"
        expect_shots "$@"
        expect_reload "$leg"
    }
    local after
    case $name in
    village)
        rm -rf "${state:?}/$size"
        mkdir -p "$data" "$shots"
        run village 0 "$src/tests/e2e/lib/new_game.txt" "$scripts/01-opening.txt" "$scripts/02-dittisham.txt" || return 1
        expect_state village
        expect_shots play_offer play_crystal_clear play_caught play_packed play_captain play_logan_end \
            play_captain_thanks play_ranch play_before_reload
        ;;
    reload)
        # Reopened by CONTINUE: the same place, and nothing in the slot changed by the load.
        expect_reload village
        python3 "$src/tests/e2e/pngdiff.py" "$shots/play_before_reload.png" "$shots/reload_check.png" >/dev/null \
            || { echo "$size: CONTINUE shows another place than the one left"; status=1; }
        ;;
    field)
        run field 3600 "$scripts/04-east-field.txt" || return 1
        after=$(slot_state "$data")
        expect_state field
        # Two bags of seeds (item 46) bought, and the advanced crystal (35) thrown.
        grep -q "|46,2|" <<< "|$(line "$after" bag)" || { echo "$size: the bag lacks the two seeds: $(line "$after" bag)"; status=1; }
        grep -q "|35," <<< "|$(line "$after" bag)" && { echo "$size: the advanced crystal is still in the bag"; status=1; }
        expect_shots play_after_reload play_store play_moxtail play_moxtail_caught
        ;;
    peak)
        # On the Peak: the Moxtail quest done and Peak Patrol taken, its coins paid.
        run peak 7200 "$scripts/05-peak.txt" || return 1
        expect_in_log peak "MapLoaded / Dittisham Peak" "the Peak's doorway led nowhere"
        expect_state peak
        expect_shots play_road play_peak play_ranger play_peak_patrol play_peak_final
        ;;
    grass)
        # Wild battles in the Peak's long grass: eight won by Mothball, now at the front, and one fled.
        run grass 10800 "$scripts/06-peak-grass.txt" || return 1
        expect_state grass
        expect_shots play_grass_won play_grass_lineup
        ;;
    dax)
        # Show-off Dax beaten (one of Peak Patrol's two), his coins paid; the quest still open.
        run dax 14400 "$scripts/07-dax.txt" || return 1
        expect_state dax
        expect_shots play_dax_challenge play_dax_end play_dax_beaten play_dax_map play_dax_lineup
        ;;
    greenway)
        # Kit beaten; Peak Patrol, Report to the Post and Special Delivery handed in, their
        # coins paid (less two potions); Greenway Guide and Harbour Helper taken; the avatar in Greenway.
        run greenway 18000 "$scripts/08-kit-greenway.txt" || return 1
        after=$(slot_state "$data")
        expect_state greenway
        # Both potions (item 1) drunk in the battle, and Phil's parcel (80) left with Marla.
        grep -Eq "\|(1|80)," <<< "|$(line "$after" bag)" && { echo "$size: a potion or the parcel is still in the bag: $(line "$after" bag)"; status=1; }
        expect_shots play_kit_talent play_kit_challenge play_kit_end play_kit_beaten play_patrol_done play_report_done \
            play_parcel play_greenway play_marla_offer play_delivered play_harbour_helper play_world_map play_final \
            play_final_lineup
        ;;
    harbour)
        # A wild Niptune caught in the south field with a bought crystal; Harbour Helper handed in to
        # Mikel, its coins paid; Trouble on the Quay taken.
        run harbour 21600 "$scripts/09-harbour.txt" || return 1
        expect_leg harbour harbour_store play_niptune play_niptune_caught play_mikel_done harbour_offer_quay play_quay_taken
        ;;
    quay)
        # Toll Tobias and Toll Tilly beaten, their coins paid, Tilly's with three potions drunk; in the
        # docks Trouble on the Quay handed in to Foreman Brack, its coins and potion paid; Scuda Shoals taken.
        run quay 25200 "$scripts/10-quay.txt" || return 1
        expect_leg quay play_tobias_challenge play_tobias_beaten quay_store play_tilly_challenge play_tilly_beaten play_docks \
            play_brack_done play_shoals_taken
        ;;
    shoals)
        # Three wild Scuda beaten for Scuda Shoals, the two hooded arsonists for Smoke on the Water (both
        # handed in, their coins paid, potions bought and drunk); Before the Elder taken; back in Greenway.
        run shoals 28800 "$scripts/11-shoals.txt" || return 1
        expect_leg shoals play_shoals_done play_smoke_taken smoke_store play_lookout_challenge play_lookout_beaten \
            play_stranger_challenge play_stranger_beaten play_back_in_greenway play_jorge_done play_elder_taken
        ;;
    firequit)
        # A quit at each story step at the harbour gate, each on a copy of the slot, then CONTINUE. A quit
        # at THE FIRE, in the Elder's battle (the chooser open after the first creature fainted) or at The
        # Blame leaves the slot as it was before the gate, so the story plays again from there, as the
        # next leg plays it. A quit in the Elder's words after the battle leaves Before the Elder with
        # him: talked to, he takes it and banishes the avatar to Bowden, which leaves the slot as a quit
        # at the sailor's offer on arrival does; that offer is then taken from the sailor himself.
        local saved point copy="$state/$size/quit" banished=
        saved=$(slot_state "$data")
        for point in play_the_fire chooser play_the_blame play_elder_handin play_bowden; do
            rm -rf "$copy"
            cp -r "$data" "$copy"
            # the next leg's taps up to the step, then a quit
            { awk -v p="$point" '{ print } $0 == "shot " p || (p == "chooser" && /^# the chooser/) { exit }' \
                "$scripts/12-fire.txt"; echo quit; } > "$work/$size-cut-$point.txt"
            data=$copy run "quit-$point" 32400 "$work/$size-cut-$point.txt" || return 1
            case $point in
            play_elder_handin)
                expect "the story flag after a quit in the Elder's words" "$(line "$(slot_state "$copy")" story)" 1
                data=$copy run quit-elder 36000 "$scripts/12-fire-quit-elder.txt" || return 1
                expect_in_log quit-elder "MapLoaded / Bowden /" "the Elder banished no one after a quit in his words"
                banished=$(slot_state "$copy")
                ;;
            play_bowden)
                expect "the slot after a quit at the sailor's offer" "$(slot_state "$copy")" "$banished"
                data=$copy run quit-antonio 36000 "$scripts/12-fire-quit-antonio.txt" || return 1
                expect_no_wild quit-antonio
                expect "the quests taken from the sailor after a quit" "$(line "$(slot_state "$copy")" quests | cut -d'|' -f1)" 1011,27
                ;;
            *)
                expect "the slot after a quit at $point" "$(slot_state "$copy")" "$saved"
                ;;
            esac
        done
        rm -rf "$copy"
        expect_shots play_quit_banished play_quit_antonio_offer
        ;;
    fire)
        # THE FIRE at the harbour gate, the story battle lost to the Elder's Ruvurori, Before the Elder handed
        # in and the banishment to Bowden (which marks 13 to 26, 1014 and 1015 complete, also those that
        # were); the sailor's Washed Ashore handed in to Ben, Colosseum Ready taken; the first paid flight
        # (100 coins) from the Bowden Colosseum back to Bowden. The story flag is set.
        run fire 32400 "$scripts/12-fire.txt" || return 1
        expect_in_log fire "MapLoaded / Bowden Colosseum" "the Colosseum's doorway led nowhere"
        [ "$(grep -c "MapLoaded / Bowden /" "$work/$size-fire.log")" = 2 ] || { echo "$size: Bowden was not reached twice, by the banishment and by the flight"; status=1; }
        expect_leg fire play_the_fire play_the_blame play_elder_handin play_bowden play_washed_ashore_taken play_ben_done \
            play_colosseum_offer play_colosseum_taken play_bowden_colosseum play_world_map_bowden play_travel_offer \
            play_flown_to_bowden
        ;;
    dragonfry)
        # A wild Dragonfry caught on Bowden's sea wall with the last crystal; Colosseum Ready handed in to
        # Gaius in the Bowden Colosseum, its coins paid; Five in the Ring taken.
        run dragonfry 36000 "$scripts/13-dragonfry.txt" || return 1
        expect_leg dragonfry play_dragonfry play_dragonfry_caught play_colosseum play_gaius_done play_five_taken
        ;;
    training)
        # The Dragonfry from the ranch leads the lineup, the five rested whole; a wild Dragonfry on the sea
        # wall beaten, its dropped item (2) in the bag; Five in the Ring still open.
        run training 39600 "$scripts/14-training.txt" || return 1
        expect_leg training play_dragonfry_lead play_training_wild play_training_won play_training_end
        ;;
    grind)
        # Seventy wild Dragonfries beaten on the sea wall by the same script, each game from the slot the
        # one before saved: the lead goes from level 13 to 17, and each drops an item 2.
        local k
        for k in $(seq 1 70); do
            run "grind-$k" $((39600 + 3600 * k)) "$scripts/15-grind.txt" || return 1
            grep -q "MapLoaded / Bowden /" "$work/$size-grind-$k.log" || { echo "$size: grind $k did not start in Bowden"; status=1; }
        done
        expect_leg grind play_grind_wild play_grind_won play_grind_end
        ;;
    vera)
        # Gladiator Vera beaten in the Colosseum, her coins paid, ten Super Potions drunk; Five in the Ring
        # still open.
        run vera 320400 "$scripts/16-vera.txt" || return 1
        expect_leg vera play_vera_challenge play_vera_won play_vera_beaten play_vera_done
        ;;
    nova)
        # Gladiator Nova beaten in the Colosseum, her coins paid, eleven Super Potions drunk; Five in the
        # Ring still open.
        run nova 324000 "$scripts/17-nova.txt" || return 1
        expect_leg nova play_nova_challenge play_nova_won play_nova_beaten play_nova_done
        ;;
    titus)
        # Gladiator Titus beaten in the Colosseum, his coins paid, thirty Super Potions drunk; Five in the
        # Ring still open.
        run titus 327600 "$scripts/18-titus.txt" || return 1
        expect_leg titus play_titus_challenge play_titus_won play_titus_beaten play_titus_done
        ;;
    snozo)
        # Three crystals bought; a wild Snozo caught in Bowden's east field with the seeds and one
        # crystal, and dragged into the lineup in Flofox's place; Five in the Ring still open.
        run snozo 331200 "$scripts/19-snozo.txt" || return 1
        expect_in_log snozo "Wild battle: species 42 " "the east field sent no Snozo"
        expect_leg snozo snozo_store play_snozo play_snozo_caught play_snozo_lineup play_snozo_back
        ;;
    rufus)
        # Gladiator Rufus beaten in the Colosseum, his coins paid, fifteen Super Potions drunk; the
        # Dragonfry at level 18; Five in the Ring still open.
        run rufus 334800 "$scripts/20-rufus.txt" || return 1
        expect_leg rufus play_rufus_challenge play_rufus_won play_rufus_beaten play_rufus_done
        ;;
    magnus)
        # Two Super Potions bought; Gladiator Magnus beaten in the Colosseum by the Snozo, his coins
        # paid, every Super Potion drunk; all five gladiators beaten, Five in the Ring not yet handed in.
        run magnus 338400 "$scripts/21-magnus.txt" || return 1
        expect_leg magnus magnus_store play_magnus_challenge play_magnus_won play_magnus_beaten play_magnus_done
        ;;
    lab)
        # Five in the Ring handed in to Gaius (200 coins and an Advanced Crystal, item 35), A Clever
        # Friend taken and handed in to Professor Quill in the Science Lab (120 coins); Field Research
        # taken.
        run lab 342000 "$scripts/22-lab.txt" || return 1
        expect_in_log lab "MapLoaded / Science Lab" "the Science Lab's doorway led nowhere"
        expect_leg lab play_five_done play_clever_taken play_lab play_quill_done play_research_taken
        ;;
    forest)
        # Seeds and Candyflosses bought; in Dart Forest a wild Equinair and a wild Alistinker caught
        # (baits thrown, both crystals used), the other wild creatures fled; Field Research handed in
        # to Ranger Hazel (150 coins); The Forest Watch taken.
        run forest 345600 "$scripts/23-forest.txt" || return 1
        expect_in_log forest "MapLoaded / Dart Forest" "the doorway to Dart Forest led nowhere"
        expect_leg forest forest_store play_dart_forest play_equinair play_equinair_caught play_alistinker \
            play_alistinker_caught play_hazel_done play_watch_taken
        ;;
    camper)
        # Three Super Potions bought and drunk; the Alistinker in the lineup in Moxtail's place; the
        # Hooded Camper beaten in Dart Forest, his coins paid; The Forest Watch still open.
        run camper 349200 "$scripts/24-camper.txt" || return 1
        expect_leg camper camper_store play_alistinker_lineup play_camper_challenge play_camper_won play_camper_beaten \
            play_camper_done
        ;;
    scout)
        # Five Potions bought; the Hooded Scout beaten in Dart Forest by the Alistinker, his coins paid;
        # The Forest Watch still open.
        run scout 352800 "$scripts/25-scout.txt" || return 1
        expect_leg scout scout_store play_scout_challenge play_scout_won play_scout_beaten play_scout_done
        ;;
    cook)
        # Three Potions bought; the Hooded Cook beaten in Dart Forest, his coins paid; through Bowden to
        # Salcombe, where The Forest Watch goes to Captain Pearl (140 coins); The Witch's Shells taken.
        run cook 356400 "$scripts/26-cook.txt" || return 1
        expect_in_log cook "MapLoaded / Salcombe" "Bowden's west doorway led nowhere"
        expect_leg cook cook_store play_cook_challenge play_cook_won play_cook_beaten play_cook_done play_salcombe \
            play_pearl_done play_shells_taken
        ;;
    shells)
        # Seaweeds and crystals bought; a wild Coralpie and a wild Tortipous caught on Salcombe's beach;
        # The Witch's Shells handed in to the Salcombe Witch (150 coins); Horns of the Tide taken.
        run shells 360000 "$scripts/27-shells.txt" || return 1
        expect_leg shells shells_store play_coralpie play_coralpie_caught play_tortipous play_tortipous_caught \
            play_witch_done play_horns_taken
        ;;
    horns)
        # The Alistinker to the front; two wild Krabkens and three wild Tidalhorns beaten by the tide pools,
        # two of the Tidalhorns dropping a Coral Horn; Horns of the Tide handed in to Arena Master Dory in
        # the Salcombe Colosseum (160 coins); Champion of the Sands taken.
        run horns 363600 "$scripts/28-horns.txt" || return 1
        grep -c "Wild battle: species 64 " "$work/$size-horns.log" | grep -qx 3 || { echo "$size: not three Tidalhorns by the tide pools"; status=1; }
        expect_leg horns play_alistinker_lead play_tidalhorn play_tidalhorn_won play_tidalhorn3_won play_dory_done \
            play_sands_taken
        ;;
    sands)
        # Champions Coral, Reef, Sandy and Wade beaten by the Alistinker in the Salcombe Colosseum, 180
        # coins each; Champion of the Sands still open, Champion Marina left.
        run sands 367200 "$scripts/29-sands.txt" || return 1
        expect_leg sands play_coral_challenge play_coral_won play_reef_won play_sandy_won play_wade_won \
            play_four_champions
        ;;
    marina)
        # Five Super Potions bought; the Dragonfry to the front; Champion Marina beaten (220 coins), the
        # fifth; Champion of the Sands handed in to Dory (250 coins); Smoke in the Hills taken.
        run marina 370800 "$scripts/30-marina.txt" || return 1
        expect_leg marina play_dragonfry_lead_again play_marina_challenge play_marina_won play_sands_done \
            play_hills_taken
        ;;
    ashburton)
        # Through Salcombe's west doorway to Ashburton; Smoke in the Hills handed in to Warden Ember (150
        # coins); Cold Forges taken.
        run ashburton 374400 "$scripts/31-ashburton.txt" || return 1
        expect_in_log ashburton "MapLoaded / Ashburton" "Salcombe's west doorway led nowhere"
        expect_leg ashburton play_ashburton play_ember_done play_ashburton_taken
        ;;
    forges)
        # Two Fire Crystals and a Magma Cake bought; a wild Cinduck caught by the hot spring and a wild
        # Sootimander on the warm rocks; Cold Forges handed in to Chief Cinder (200 coins); Trial by
        # Fire taken.
        run forges 378000 "$scripts/32-forges.txt" || return 1
        expect_in_log forges "Wild battle: species 88 at tile 37,21" "no Cinduck by the hot spring"
        expect_in_log forges "Wild battle: species 82 at tile 26,18" "no Sootimander on the warm rocks"
        expect_leg forges forge_store play_cinduck play_cinduck_caught play_sootimander play_sootimander_caught \
            play_cinder_done play_trial_taken
        ;;
    blaze)
        # The Coralpie and the Tortipous into the lineup, the Tortipous at the front; Fire-eater Blaze
        # beaten in the Ashburton Colosseum (220 coins), the first of Trial by Fire's five.
        run blaze 381600 "$scripts/33-blaze.txt" || return 1
        expect_leg blaze play_tortipous_lead play_blaze_challenge play_blaze_won play_blaze_beaten
        ;;
    char)
        # The Cinduck into the lineup, in the middle; Fire-eater Char beaten in the Ashburton Colosseum
        # (220 coins), the second of Trial by Fire's five.
        run char 385200 "$scripts/34-char.txt" || return 1
        expect_leg char play_cinduck_lineup play_char_challenge play_char_won play_char_beaten
        ;;
    flick)
        # Fire-eater Flick beaten in the Ashburton Colosseum (220 coins), the third of Trial by Fire's five.
        run flick 388800 "$scripts/35-flick.txt" || return 1
        expect_leg flick play_flick_challenge play_flick_won play_flick_beaten
        ;;
    scald)
        # Fire-eater Scald beaten in the Ashburton Colosseum (220 coins), the fourth of Trial by Fire's five.
        run scald 392400 "$scripts/36-scald.txt" || return 1
        expect_leg scald play_scald_challenge play_scald_won play_scald_beaten
        ;;
    pyra)
        # Five Super Potions bought; Fire-eater Pyra beaten in the Ashburton Colosseum (260 coins), the
        # last of the five; Trial by Fire handed in to Arena Master Ignatius (300 coins and a Revive); out
        # in town, Chief Cinder's Into Kings Cave taken.
        run pyra 396000 "$scripts/37-pyra.txt" || return 1
        expect_leg pyra pyra_store play_pyra_challenge play_pyra_won play_pyra_beaten play_trial_done play_kings_cave_taken
        ;;
    grit)
        # Up the mine road to Kings Cave; Saboteur Grit beaten (240 coins), the first of Into Kings
        # Cave's three.
        run grit 399600 "$scripts/38-grit.txt" || return 1
        expect_in_log grit "MapLoaded / Kings Cave" "the mine road led nowhere"
        expect_no_wild grit
        expect_leg grit play_kings_cave play_grit_challenge play_grit_won play_grit_beaten
        ;;
    slate)
        # The Alistinker into the lineup for the Coralpie; Saboteur Slate beaten in Kings Cave (240
        # coins), the second of Into Kings Cave's three.
        run slate 403200 "$scripts/39-slate.txt" || return 1
        expect_leg slate play_alistinker_in_cave play_slate_challenge play_slate_won play_slate_beaten
        ;;
    flint)
        # Five Super Potions bought; Saboteur Flint beaten in Kings Cave (260 coins), the last of the
        # three; Into Kings Cave handed in to Ossie (250 coins); Through the Mountain taken.
        run flint 406800 "$scripts/40-flint.txt" || return 1
        expect_leg flint flint_store play_flint_challenge play_flint_won play_flint_beaten play_ossie_done play_mountain_taken
        ;;
    dig)
        # Crystals and Tomatoes bought; a wild Brak caught in the crystal chamber and a wild Dozer by
        # the old rails; through the north tunnel to Kingsbridge, where Through the Mountain goes to
        # Barnaby (220 coins) and The Mayor's Door is taken.
        run dig 410400 "$scripts/41-dig.txt" || return 1
        expect_in_log dig "Wild battle: species 55 at tile 13,22" "no Brak in the crystal chamber"
        expect_in_log dig "Wild battle: species 150 at tile 29,12" "no Dozer by the old rails"
        expect_in_log dig "MapLoaded / Kingsbridge" "the north tunnel led nowhere"
        expect_leg dig dig_store play_brak play_brak_caught play_dozer play_dozer_caught play_kingsbridge play_barnaby_done play_mayors_door_taken
        ;;
    mayor)
        # Into the Mayor's office: The Mayor's Door handed in to the Mayor (250 coins), Up the Tower
        # taken.
        run mayor 414000 "$scripts/42-mayor.txt" || return 1
        expect_leg mayor play_mayors_office play_mayor_done play_tower_taken play_kingsbridge_again
        ;;
    bruno)
        # Super Potions bought; the Dozer and the Brak into the lineup, the Dozer at the front; up the
        # Cartel's tower to its first floor, where Goon Bruno is beaten (280 coins), the first of Up the
        # Tower's seven.
        run bruno 417600 "$scripts/43-bruno.txt" || return 1
        expect_in_log bruno "MapLoaded / Cartel Floor One" "the tower's stairs led nowhere"
        expect_leg bruno bruno_store play_dozer_lead play_cartel_hq play_bruno_challenge play_bruno_won play_bruno_beaten
        ;;
    bette)
        # Goon Bette beaten on the tower's first floor (280 coins), the second of Up the Tower's seven.
        run bette 421200 "$scripts/44-bette.txt" || return 1
        expect_leg bette play_bette_challenge play_bette_won play_bette_beaten
        ;;
    carlo)
        # Up the stairs to the tower's second floor; Goon Carlo beaten (290 coins), the third of Up the
        # Tower's seven.
        run carlo 424800 "$scripts/45-carlo.txt" || return 1
        expect_in_log carlo "MapLoaded / Cartel Floor Two" "the first floor's stairs led nowhere"
        expect_leg carlo play_floor_two play_carlo_challenge play_carlo_won play_carlo_beaten
        ;;
    cass)
        # Goon Cass beaten on the tower's second floor (290 coins), the fourth of Up the Tower's seven.
        run cass 428400 "$scripts/46-cass.txt" || return 1
        expect_leg cass play_cass_challenge play_cass_won play_cass_beaten
        ;;
    dino)
        # Up the stairs to the tower's third floor; Goon Dino beaten (300 coins), the fifth of Up the
        # Tower's seven.
        run dino 432000 "$scripts/47-dino.txt" || return 1
        expect_in_log dino "MapLoaded / Cartel Floor Three" "the second floor's stairs led nowhere"
        expect_leg dino play_floor_three play_dino_challenge play_dino_won play_dino_beaten
        ;;
    dot)
        # Goon Dot beaten on the tower's third floor (300 coins), the sixth of Up the Tower's seven.
        run dot 435600 "$scripts/48-dot.txt" || return 1
        expect_leg dot play_dot_challenge play_dot_won play_dot_beaten
        ;;
    enzo)
        # Up the stairs to the tower's fourth floor; Goon Enzo beaten (320 coins), the last of Up the
        # Tower's seven; down and out of the tower, Up the Tower handed in to Agent Willa (350 coins), The
        # Top Floor taken.
        run enzo 439200 "$scripts/49-enzo.txt" || return 1
        expect_in_log enzo "MapLoaded / Cartel Floor Four" "the third floor's stairs led nowhere"
        expect_leg enzo play_floor_four play_enzo_challenge play_enzo_won play_enzo_beaten play_tower_down play_willa_done play_top_floor_taken
        ;;
    vex)
        # Hyper Potions bought; up the Cartel's tower to its top floor, where Vex is beaten (500 coins)
        # and The Top Floor handed in to him (200 coins).
        run vex 442800 "$scripts/50-vex.txt" || return 1
        expect_in_log vex "MapLoaded / Cartel Floor Five" "the tower's stairs led nowhere"
        expect_leg vex vex_store play_floor_five play_vex_challenge play_vex_won play_vex_beaten play_top_floor_done
        ;;
    alvington)
        # Down and out of the Cartel's tower; East to Alvington taken from Detective Holloway; through
        # Kingsbridge's east doorway to Alvington, where it goes to Sheriff Marigold (150 coins) and Power
        # Cut is taken.
        run alvington 446400 "$scripts/51-alvington.txt" || return 1
        expect_in_log alvington "MapLoaded / Alvington" "Kingsbridge's east doorway led nowhere"
        expect_no_wild alvington
        expect_leg alvington play_holloway_offer play_east_taken play_alvington play_marigold_done play_power_cut_taken
        ;;
    power)
        # Electric crystals and baits bought; a wild Amperor and a wild Joltermite caught in Alvington's
        # long grass; Power Cut handed in to Inventor Sprocket (250 coins); Lost in the Maze taken.
        run power 450000 "$scripts/52-power.txt" || return 1
        expect_in_log power "Wild battle: species 93 at tile 23,19" "no Amperor west of the square"
        expect_in_log power "Wild battle: species 96 at tile 32,26" "no Joltermite in the south grass"
        expect_leg power power_store play_amperor play_amperor_caught play_joltermite play_joltermite_caught play_sprocket_done play_maze_taken
        ;;
    ida)
        # The Amperor and the Joltermite into the lineup, the Amperor at the front; into the Alvington
        # Maze, where Maze Runner Ida is beaten (340 coins), the first of Lost in the Maze's three.
        run ida 453600 "$scripts/53-ida.txt" || return 1
        expect_in_log ida "MapLoaded / Alvington Maze" "the maze's doorway led nowhere"
        expect_leg ida play_amperor_lead play_maze play_ida_challenge play_ida_won play_ida_beaten
        ;;
    jem)
        # Maze Runner Jem beaten in the Alvington Maze (340 coins), the second of Lost in the Maze's
        # three.
        run jem 457200 "$scripts/54-jem.txt" || return 1
        expect_leg jem play_jem_challenge play_jem_won play_jem_beaten
        ;;
    kai)
        # Maze Runner Kai beaten in the Alvington Maze (360 coins), the last of the three; Lost in the
        # Maze handed in to Inventor Sprocket (300 coins); Thunder Cup taken.
        run kai 460800 "$scripts/55-kai.txt" || return 1
        expect_leg kai play_kai_challenge play_kai_won play_kai_beaten play_maze_done play_thunder_cup_taken
        ;;
    volt)
        # Into the Alvington Colosseum; Challenger Volt beaten (380 coins), the first of the Thunder
        # Cup's five.
        run volt 464400 "$scripts/56-volt.txt" || return 1
        expect_in_log volt "MapLoaded / Alvington Colosseum" "the Colosseum's doorway led nowhere"
        expect_no_wild volt
        expect_leg volt play_alvington_colosseum play_volt_challenge play_volt_won play_volt_beaten
        ;;
    amp)
        # Challenger Amp beaten in the Alvington Colosseum (380 coins), the second of the Thunder Cup's
        # five.
        run amp 468000 "$scripts/57-amp.txt" || return 1
        expect_leg amp play_amp_challenge play_amp_won play_amp_beaten
        ;;
    watt)
        # Challenger Watt beaten in the Alvington Colosseum (380 coins), the third of the Thunder Cup's
        # five.
        run watt 471600 "$scripts/58-watt.txt" || return 1
        expect_leg watt play_watt_challenge play_watt_won play_watt_beaten
        ;;
    ohm)
        # Challenger Ohm beaten in the Alvington Colosseum (380 coins), the fourth of the Thunder Cup's
        # five.
        run ohm 475200 "$scripts/59-ohm.txt" || return 1
        expect_leg ohm play_ohm_challenge play_ohm_won play_ohm_beaten
        ;;
    flux)
        # Challenger Flux beaten in the Alvington Colosseum (420 coins), the last of the five; the
        # Thunder Cup handed in to Arena Master Tess (400 coins and a Revive).
        run flux 478800 "$scripts/60-flux.txt" || return 1
        expect_leg flux play_flux_challenge play_flux_won play_flux_beaten play_cup_done
        ;;
    closed)
        # Out of the Colosseum and round the spawn areas to Sheriff Marigold: Case Closed taken and handed
        # straight back (300 coins); her The Frozen North taken.
        run closed 482400 "$scripts/61-closed.txt" || return 1
        expect_no_wild closed
        expect_leg closed play_case_closed_offer play_case_closed_done play_frozen_north_taken
        ;;
    reach)
        # Round the spawn areas through Alvington's north doorway to Long Reach, where The Frozen North
        # goes to Mountaineer Frost and his Snow Friends is taken.
        run reach 486000 "$scripts/62-reach.txt" || return 1
        expect_in_log reach "MapLoaded / Long Reach" "Alvington's north doorway led nowhere"
        expect_no_wild reach
        expect_leg reach play_long_reach play_frost_done play_snow_friends_taken
        ;;
    snow)
        # Three Advanced Ice Crystals and three Ice Creams bought; a wild Snowyrm and a wild Ursnobal caught
        # in the snowfield by the arrival, a wild Yeticrab by the frozen pond, each with one crystal; Snow
        # Friends handed in to Mountaineer Frost (350 coins); Ice Crown taken.
        run snow 489600 "$scripts/63-snow.txt" || return 1
        expect_leg snow play_snow_store play_snowyrm play_snowyrm_caught play_ursnobal play_ursnobal_caught play_yeticrab \
            play_yeticrab_caught play_frost_snow_done play_ice_crown_taken
        ;;
    hail)
        # The Yeticrab, the Ursnobal and the Snowyrm into the lineup for the Amperor, the Dozer and the
        # Joltermite; into the Reach Colosseum, where Ice Champion Hail is beaten (440 coins), the first of
        # the Ice Crown's five.
        run hail 493200 "$scripts/64-hail.txt" || return 1
        expect_leg hail play_yeticrab_lead play_reach_colosseum play_hail_challenge play_hail_won play_hail_beaten
        ;;
    sleet)
        # Four Hyper Potions bought; Ice Champion Sleet beaten in the Reach Colosseum (440 coins), the
        # second of the Ice Crown's five, one Hyper Potion drunk.
        run sleet 496800 "$scripts/65-sleet.txt" || return 1
        expect_leg sleet play_sleet_store play_sleet_challenge play_sleet_won play_sleet_beaten
        ;;
    rime)
        # Ice Champion Rime beaten in the Reach Colosseum (440 coins), the third of the Ice Crown's five,
        # one Hyper Potion drunk.
        run rime 500400 "$scripts/66-rime.txt" || return 1
        expect_leg rime play_rime_challenge play_rime_won play_rime_beaten
        ;;
    floe)
        # Ice Champion Floe beaten in the Reach Colosseum (440 coins), the fourth of the Ice Crown's five,
        # one Hyper Potion drunk.
        run floe 504000 "$scripts/67-floe.txt" || return 1
        expect_leg floe play_floe_challenge play_floe_won play_floe_beaten
        ;;
    berg)
        # Ice Champion Berg beaten in the Reach Colosseum (480 coins), the last of the five, one Hyper
        # Potion drunk; the Ice Crown handed in to Arena Master Boreas (450 coins); out and round the spawn
        # areas to Mountaineer Frost, whose The Avalanche Road is taken.
        run berg 507600 "$scripts/68-berg.txt" || return 1
        expect_in_log berg "MapLoaded / Long Reach" "the Colosseum door led nowhere"
        expect_no_wild berg
        expect_leg berg play_berg_challenge play_berg_won play_berg_beaten play_crown_done play_avalanche_offer play_avalanche_taken
        ;;
    per)
        # Round the spawn areas to the road below Avalanche Goon Per; Per beaten (420 coins), the first of
        # The Avalanche Road's three.
        run per 511200 "$scripts/69-per.txt" || return 1
        expect_no_wild per
        expect_leg per play_per_challenge play_per_won play_per_beaten
        ;;
    ola)
        # Round the spawn areas to the road below Avalanche Goon Ola; Ola beaten (400 coins), the second of
        # The Avalanche Road's three, the Potion drunk.
        run ola 514800 "$scripts/70-ola.txt" || return 1
        expect_no_wild ola
        expect_leg ola play_ola_challenge play_ola_won play_ola_beaten
        ;;
    nils)
        # Round the spawn areas to the road below Avalanche Goon Nils; Nils beaten (400 coins), the last of
        # The Avalanche Road's three; back to Mountaineer Frost, The Avalanche Road handed in (400 coins)
        # and The Seers' Town taken.
        run nils 518400 "$scripts/71-nils.txt" || return 1
        expect_no_wild nils
        expect_leg nils play_nils_challenge play_nils_won play_nils_beaten play_avalanche_done play_seers_town_taken
        ;;
    west)
        # Round the spawn areas through Long Reach's west doorway to Blackhawton, where The Seers' Town goes
        # to Seer Nyx (350 coins) and her Arcane Arena is taken.
        run west 522000 "$scripts/72-west.txt" || return 1
        expect_in_log west "MapLoaded / Blackhawton" "Long Reach's west doorway led nowhere"
        expect_no_wild west
        expect_leg west play_blackhawton play_nyx_done play_arcane_arena_offer play_arcane_arena_taken
        ;;
    spook)
        # Six Advanced Arcane Crystals and four Star Sweets bought; a wild Quirkat caught on the hilltop, a
        # wild Spoompkin in the pumpkin patch and a wild Spooflit by the old tower; the three into the
        # lineup, the Quirkat at the front.
        run spook 525600 "$scripts/73-spook.txt" || return 1
        for s in 136 143 163; do
            expect_in_log spook "Wild battle: species $s at" "no wild $s met"
        done
        expect_leg spook play_spook_store play_quirkat play_quirkat_caught play_spoompkin play_spoompkin_caught play_spooflit play_spooflit_caught play_quirkat_lead
        ;;
    sable)
        # Round the spawn areas into the Blackhawton Colosseum, where Mystic Sable is beaten (500 coins),
        # the first of the Arcane Arena's five.
        run sable 529200 "$scripts/74-sable.txt" || return 1
        expect_in_log sable "MapLoaded / Blackhawton Colosseum" "the Colosseum door led nowhere"
        expect_no_wild sable
        expect_leg sable play_arcane_arena play_sable_challenge play_sable_won play_sable_beaten
        ;;
    onyx)
        # Mystic Onyx beaten in the Blackhawton Colosseum (500 coins), the second of the Arcane Arena's
        # five.
        run onyx 532800 "$scripts/75-onyx.txt" || return 1
        expect_leg onyx play_onyx_challenge play_onyx_won play_onyx_beaten
        ;;
    raven)
        # Mystic Raven beaten in the Blackhawton Colosseum (500 coins), the third of the Arcane Arena's
        # five.
        run raven 536400 "$scripts/76-raven.txt" || return 1
        expect_leg raven play_raven_challenge play_raven_won play_raven_beaten
        ;;
    ebon)
        # Mystic Ebon beaten in the Blackhawton Colosseum (500 coins), the fourth of the Arcane Arena's
        # five.
        run ebon 540000 "$scripts/77-ebon.txt" || return 1
        expect_leg ebon play_ebon_challenge play_ebon_won play_ebon_beaten
        ;;
    dusk)
        # Mystic Dusk beaten in the Blackhawton Colosseum (560 coins), the last of the five; the Arcane
        # Arena handed in to Arena Master Umbra (500 coins and a Revive).
        run dusk 543600 "$scripts/78-dusk.txt" || return 1
        expect_leg dusk play_dusk_challenge play_dusk_won play_dusk_beaten play_umbra_done
        ;;
    vision)
        # Out of the Colosseum to Seer Nyx: The Vision taken and, the Spoompkin and the Spooflit owned
        # already, handed straight back (450 coins); Back to Kingsbridge taken.
        run vision 547200 "$scripts/79-vision.txt" || return 1
        expect_in_log vision "MapLoaded / Blackhawton" "the Colosseum door led nowhere"
        expect_no_wild vision
        expect_leg vision play_vision_offer play_vision_done play_kingsbridge_offer play_kingsbridge_taken
        ;;
    holloway)
        # Round the spawn areas from Blackhawton through Dart Forest to Kingsbridge, where Back to
        # Kingsbridge goes to Detective Holloway (400 coins) and his Gym Secrets is taken.
        run holloway 550800 "$scripts/80-holloway.txt" || return 1
        expect_in_log holloway "MapLoaded / Dart Forest" "Blackhawton's south doorway led nowhere"
        expect_in_log holloway "MapLoaded / Kingsbridge" "Dart Forest's east doorway led nowhere"
        expect_no_wild holloway
        expect_leg holloway play_forest_again play_kingsbridge_return play_holloway_done play_gym_offer play_gym_taken
        ;;
    moe)
        # Round the spawn areas into the Monster Gym, where Fake Trainer Moe is beaten (350 coins), the
        # first of Gym Secrets' two.
        run moe 554400 "$scripts/81-moe.txt" || return 1
        expect_in_log moe "MapLoaded / Monster Gym" "the gym door led nowhere"
        expect_no_wild moe
        expect_leg moe play_monster_gym play_moe_challenge play_moe_won play_moe_beaten
        ;;
    joe)
        # Fake Trainer Joe beaten in the Monster Gym (350 coins), the second of Gym Secrets' two; Gym
        # Secrets handed in to Coach Brawn (450 coins); out through the gym's door.
        run joe 558000 "$scripts/82-joe.txt" || return 1
        expect_in_log joe "MapLoaded / Kingsbridge" "the gym door led nowhere"
        expect_leg joe play_joe_challenge play_joe_won play_joe_beaten play_brawn_done play_out_of_gym
        ;;
    library)
        # Round the spawn areas into the Central Library, where Librarian Page's The Sealed Letter is taken;
        # out through its door.
        run library 561600 "$scripts/83-library.txt" || return 1
        expect_in_log library "MapLoaded / Central Library" "the library door led nowhere"
        expect_no_wild library
        expect_leg library play_central_library play_letter_offer play_letter_taken
        ;;
    homecoming)
        # On foot round the spawn areas from Kingsbridge through Dart Forest, Blackhawton and Jamestown home
        # to Dittisham, where The Sealed Letter goes to Jaclyn (300 coins) and her The Jamestown Seven is
        # taken.
        run homecoming 565200 "$scripts/84-homecoming.txt" || return 1
        for m in "Dart Forest" Blackhawton Jamestown Dittisham; do
            expect_in_log homecoming "MapLoaded / $m" "no doorway led to $m"
        done
        expect_no_wild homecoming
        expect_leg homecoming play_jamestown play_dittisham_again play_letter_done play_seven_offer play_seven_taken
        ;;
    arthur)
        # Round the spawn areas to Jamestown, where Arthur of the Seven is beaten (600 coins), the first of
        # The Jamestown Seven.
        run arthur 568800 "$scripts/85-arthur.txt" || return 1
        expect_in_log arthur "MapLoaded / Jamestown" "Dittisham's doorway led nowhere"
        expect_no_wild arthur
        expect_leg arthur play_arthur_challenge play_arthur_won play_arthur_beaten
        ;;
    beatrice)
        # Beatrice of the Seven beaten in Jamestown (600 coins), the second of The Jamestown Seven.
        run beatrice 572400 "$scripts/86-beatrice.txt" || return 1
        expect_leg beatrice play_beatrice_challenge play_beatrice_won play_beatrice_beaten
        ;;
    cedric)
        # Cedric of the Seven beaten in Jamestown (600 coins), the third of The Jamestown Seven.
        run cedric 576000 "$scripts/87-cedric.txt" || return 1
        expect_leg cedric play_cedric_challenge play_cedric_won play_cedric_beaten
        ;;
    delphine)
        # Delphine of the Seven beaten in Jamestown (600 coins), the fourth of The Jamestown Seven.
        run delphine 579600 "$scripts/88-delphine.txt" || return 1
        expect_leg delphine play_delphine_challenge play_delphine_won play_delphine_beaten
        ;;
    edmund)
        # Edmund of the Seven beaten in Jamestown (600 coins), the fifth of The Jamestown Seven.
        run edmund 583200 "$scripts/89-edmund.txt" || return 1
        expect_leg edmund play_edmund_challenge play_edmund_won play_edmund_beaten
        ;;
    fenella)
        # Fenella of the Seven beaten in Jamestown (600 coins), the sixth of The Jamestown Seven.
        run fenella 586800 "$scripts/90-fenella.txt" || return 1
        expect_leg fenella play_fenella_challenge play_fenella_won play_fenella_beaten
        ;;
    gideon)
        # Gideon of the Seven beaten in Jamestown (800 coins), the last of The Jamestown Seven; the
        # Quirkat's new move left unlearnt; The Jamestown Seven handed in to Judge Constance (500 coins) and
        # The Elder's Apology taken.
        run gideon 590400 "$scripts/91-gideon.txt" || return 1
        expect_leg gideon play_gideon_challenge play_gideon_won play_gideon_beaten play_constance_done play_apology_taken
        ;;
    elder)
        # Through Jamestown's west doorway to Dittisham and, round the spawn areas, through its south
        # doorway to Greenway, where The Elder's Apology goes to the Village Elder (600 coins): the main
        # story's end. The final save holds the story flag and every main quest of the content done.
        run elder 594000 "$scripts/92-elder.txt" || return 1
        expect_in_log elder "MapLoaded / Dittisham" "Jamestown's west doorway led nowhere"
        expect_in_log elder "MapLoaded / Greenway" "Dittisham's south doorway led nowhere"
        expect_no_wild elder
        after=$(slot_state "$data")
        expect_state elder
        # Every main quest of the content is among the done ones.
        python3 - "$src/content/quests" "$(line "$after" quests)" <<'PY' || status=1
import glob, json, sys
done = set(sys.argv[2].split("|")[1].split(","))
main = [q["id"] for f in sorted(glob.glob(sys.argv[1] + "/*.json")) for q in json.load(open(f))["quests"] if q.get("main")]
left = [m for m in main if str(m) not in done]
if left:
    print("main quests not done at the end:", left)
sys.exit(1 if left or not main else 0)
PY
        expect_shots play_greenway_again play_apology_done play_elder_words play_the_end
        expect_reload elder
        ;;
    *)
        echo "no playthrough leg '$name'"
        return 2
        ;;
    esac
    return $status
}

if [ $# -ge 4 ]; then
    state="$(dirname "$bin")/e2e-playthrough"
    leg "$3" "$4"
    echo "e2e playthrough $3 $4: ok"
    exit 0
fi

state=$work
status=0
pids=()
for size in "${sizes[@]}"; do
    (for name in "${legs[@]}"; do leg "$size" "$name"; done) \
        > "$work/$size.findings" 2>&1 &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$work"/*.findings

[ $status -eq 0 ] && echo "e2e playthrough: ok"
exit $status
