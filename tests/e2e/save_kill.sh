#!/usr/bin/env bash
# The real app is killed at random moments while a script keeps saving (the settings screen's
# music toggle, flipped every frame or so), many times over one data folder. After every kill the
# data folder is missing (killed before the app made it), or the settings store is missing or a
# whole record holding on or off, no store has been set aside as damaged and the saves database
# passes its check; and the next start must read everything back.
source "$(dirname "$0")/lib/app.bash"
rounds=${ZV_KILL_ROUNDS:-20}

{
    echo "wait 300"
    echo "tap 170 90"  # SETTINGS
    echo "wait 200"
    for i in $(seq 1 4000); do
        echo "tap -140 -110"  # the music toggle
        echo "wait 16"
    done
    # No quit: however fast the machine, the app still runs (idle on the settings) when it is killed.
} > "$work/toggle.txt"

check() {
    python3 - "$1" <<'PY'
import json, os, sqlite3, sys
data = sys.argv[1]
# A kill before the app made its data folder leaves nothing at all: the empty state.
if not os.path.isdir(data):
    sys.exit(0)
names = os.listdir(data)
bad = [n for n in names if ".damaged" in n]
if bad:
    sys.exit("set aside as damaged: %s" % bad)
path = os.path.join(data, "musicon.json")
if os.path.exists(path):
    with open(path) as f:
        record = json.load(f)
    if not isinstance(record, dict) or not isinstance(record.get("music"), bool):
        sys.exit("musicon.json holds %r" % record)
db = os.path.join(data, "zmdb5.db")
if os.path.exists(db):
    con = sqlite3.connect(db)
    (result,) = con.execute("PRAGMA integrity_check").fetchone()
    if result != "ok":
        sys.exit("database check: %s" % result)
    con.close()
PY
}

data="$work/data"
killed=0
for round in $(seq 1 "$rounds"); do
    "$app" --headless --fixed-step 16 --seed "$round" --data-dir "$data" --script "$work/toggle.txt" \
        > "$work/run.log" 2>&1 &
    pid=$!
    # A random moment: during start-up, on the settings screen, or among the toggles.
    sleep "$(( RANDOM % 3 )).$(( RANDOM % 10 ))$(( (RANDOM % 9) + 1 ))"
    if kill -KILL "$pid" 2>/dev/null; then killed=$((killed + 1)); fi
    wait "$pid" 2>/dev/null || true
    check "$data" || { echo "after kill $round:"; tail -20 "$work/run.log"; exit 1; }
done
[ "$killed" -gt 0 ] || { echo "the app was never killed while running"; exit 1; }

# The next start reads what the kills left without setting anything aside, and saves again.
head -n 23 "$work/toggle.txt" > "$work/last.txt"
echo "quit" >> "$work/last.txt"
"$app" --headless --fixed-step 16 --data-dir "$data" --script "$work/last.txt" > "$work/last.log" 2>&1 \
    || { echo "the app failed after the kills"; cat "$work/last.log"; exit 1; }
if grep -q "damaged\|cannot be read" "$work/last.log"; then
    echo "the app found damage after the kills:"; grep "damaged\|cannot be read" "$work/last.log"; exit 1
fi
check "$data"
[ -s "$data/musicon.json" ] || { echo "the toggles never reached the settings store"; exit 1; }
echo "e2e save kill: ok ($killed kills)"
