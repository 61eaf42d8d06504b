# The walk of the battle scripts (sourced, not run): `walk_in` prints the script lines that load slot 1,
# walk west along Dittisham's road to the garden and up and down the rows of its long grass until a wild
# creature jumps out, and shoot "battle_start". Taps are design units from the screen's centre; one tile
# is 80 and the camera follows the avatar.
walk_in() {
    cat <<'SCRIPT'
wait 300
tap -170 90
wait 300
tap -20 -120
wait 2500
tap -400 0
wait 2200
tap -400 0
wait 2200
tap -80 -160
wait 1500
SCRIPT
    python3 - <<'PY'
moves = ([(-80, 0)] * 4 + [(0, -80)] + [(80, 0)] * 4 + [(0, -80)]) * 3
for x, y in moves[:26]:
    print(f"tap {x} {y}\nwait 700")
PY
    echo "wait 2500"
    echo "shot battle_start"
}
