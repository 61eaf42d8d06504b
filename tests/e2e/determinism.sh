#!/usr/bin/env bash
# Two headless runs of the app with the same script and a fixed step must draw byte-identical
# screens; a bad option or a bad script line must stop the app with exit status 2.
source "$(dirname "$0")/lib/app.bash"

cat > "$work/play.txt" <<'SCRIPT'
# a short blind session
wait 200
shot start
tap 0 0
wait 100
drag -200 -100 200 100 300
text hello
key Return
wait 500
shot later
quit
SCRIPT

for run in a b; do
    mkdir -p "$work/$run"
    (cd "$work" && "$app" --headless --fixed-step 16 --seed 7 --data-dir "$work/data-$run" \
        --script "$work/play.txt" --shot-dir "$work/$run")
done
for shot in start later; do
    [ -s "$work/a/$shot.png" ] || { echo "missing shot $shot.png"; exit 1; }
    cmp "$work/a/$shot.png" "$work/b/$shot.png" || { echo "shot $shot.png differs between runs"; exit 1; }
done
# The shots have the device size (bytes 16-23 of a PNG: width and height).
size=$(od -An -tx1 -j16 -N8 "$work/a/start.png" | tr -d ' \n')
[ "$size" = "000003c000000280" ] || { echo "shot size is not 960x640: $size"; exit 1; }

status=0
"$app" --headless --no-such-option >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || { echo "bad option exited $status, expected 2"; exit 1; }
printf 'wait 10\nfly away\n' > "$work/bad.txt"
status=0
"$app" --headless --script "$work/bad.txt" >/dev/null 2>"$work/err.txt" || status=$?
[ "$status" -eq 2 ] || { echo "bad script exited $status, expected 2"; exit 1; }
grep -q "line 2" "$work/err.txt" || { echo "bad script message does not name the line"; cat "$work/err.txt"; exit 1; }
echo "e2e determinism: ok"
