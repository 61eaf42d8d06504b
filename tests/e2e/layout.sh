#!/usr/bin/env bash
# The layout check over the screens the other end-to-end runs reach, at one screen size a case
# (the third argument). Each script below plays as it does on its own, but at that size, with
# the app's layout check on at every shot (--layout-check, LayoutCheck.h): every text and every
# picture of a panel inside the screen and inside its panel or field, no text over another, no
# button over another. Findings not in the allow list (tests/e2e/layout_allowed.txt, each entry
# with its reason) fail the case, one line each naming the size, the screen (the shot) and the
# nodes. A script that fails at that size fails the case as well. The shots are not compared with
# references here (the scripts compare them at their own sizes). CMake reads the cases below.
source "$(dirname "$0")/lib/app.bash"
cases=(960x640 1280x800 2400x1080 800x480)
# Every case plays the scripts below in turn: slow under the sanitizers.
timeout=(2400)
size=${3:-960x640}

# The scripts, and the screens they reach: title, settings, credits, the new game's name and
# gender, the load window (title_screen, new_game, load_slot); the story's talks, starter choice
# and confirm view, the first battle (story); the bar, bag, ranch, stats and talents (ranch); maps
# and doorways (world), the world map (worldmap); wild and trainer battles, the bait and crystal
# bags, the catch wheel, the caught and end screens (battle); the lineup, leaderboard and the
# dead-end cases (dead_ends); the learn-move and evolve windows, the battle log, the store over the
# ranch, the bag's creature icons, a boost's icon on the map, the quest log and the encyclopedia
# (screens); the story to Greenway with the store, the lineup,
# the talents, trainer battles and quest rewards (playthrough, every leg in a folder of its own).
scripts=(title_screen new_game load_slot story ranch world worldmap battle dead_ends screens playthrough)

# Scripts whose own checks are made for their sizes and fail at this one although every screen
# they reach is still checked; their failure is shown, not counted. SCRIPT@SIZE and the reason.
# (The other scripts choose their taps by the size played, or place them alike at every size.)
declare -A partial=(
    [playthrough@800x480]="its walks and taps are placed for 960 and 1280 wide: it stops on the way"
    [playthrough@2400x1080]="its walks and taps are placed for 960 and 1280 wide: it stops on the way"
)

report="$work/layout-$size.txt"
: > "$report"
status=0
for s in "${scripts[@]}"; do
    [ -f "$src/tests/e2e/$s.sh" ] || { echo "no script $s.sh"; status=1; continue; }
    ZV_LAYOUT_SIZE=$size ZV_LAYOUT_CHECK="$src/tests/e2e/layout_allowed.txt" ZV_LAYOUT_REPORT="$report" \
        ZV_KEEP= bash "$src/tests/e2e/$s.sh" "$bin" "$src" > "$work/$s.out" 2>&1 && continue
    if [ -n "${partial[$s@$size]:-}" ]; then
        echo "note: $s's own checks fail at $size (${partial[$s@$size]}); the screens it reaches are checked"
    else
        echo "$s at $size failed:"; tail -15 "$work/$s.out"; status=1
    fi
done
if [ -s "$report" ]; then
    echo "layout at $size: $(sort -u "$report" | wc -l) findings"
    sort -u "$report"
    status=1
fi
[ $status -eq 0 ] && echo "e2e layout $size: ok"
exit $status
