# Shared start of every e2e script (sourced, not run). A script begins with
#     source "$(dirname "$0")/lib/app.bash"
# and is run as `bash SCRIPT BIN_DIR SOURCE_DIR` (what ctest does). Sourcing it
#   - turns on `set -euo pipefail` in the script;
#   - sets  bin  (the first argument: the build's bin dir, required),
#           src  (the second argument: the source tree, required),
#           app  ("$bin/zorodevezuvede"),
#           work (a fresh temporary dir, removed when the script exits by an EXIT trap, so a script
#                 that sets its own EXIT trap removes it there; with ZV_KEEP=DIR set, DIR is used
#                 instead and kept, to look at a run's files afterwards);
#   - exports the headless SDL drivers (video and audio dummy, software renderer);
#   - sources lib/shots.bash (check_shots, see there);
#   - defines play_slot and check_shot (below) for scripts that play several runs at one $size;
#   - with ZV_LAYOUT_SIZE=WxH set (the layout run, layout.sh), makes $app a wrapper that plays every
#     run at that size instead of the one asked for; shots are then not compared (see shots.bash).
set -euo pipefail
bin=${1:?bin dir}
src=${2:?source dir}
app="$bin/zorodevezuvede"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
if [ -n "${ZV_KEEP:-}" ]; then
    work=$ZV_KEEP
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
source "$(dirname "${BASH_SOURCE[0]}")/shots.bash"
if [ -n "${ZV_LAYOUT_SIZE:-}" ]; then
    cat > "$work/app-at-size" <<WRAP
#!/usr/bin/env bash
args=(--size "$ZV_LAYOUT_SIZE")
while [ \$# -gt 0 ]; do
    case "\$1" in
        --size) shift 2 ;;
        --size=*) shift ;;
        *) args+=("\$1"); shift ;;
    esac
done
exec "$app" "\${args[@]}"
WRAP
    chmod +x "$work/app-at-size"
    app="$work/app-at-size"
fi

# play_slot NAME SLOT: plays $work/NAME.txt at $size, fixed step and seed, on a fresh copy of the slot
# file SLOT in the data folder $data ($work/data-NAME); shots go to $work/shots. A run that exits with
# other than 0 prints the end of its log and sets status=1.
play_slot() {
    local name=$1 rc=0
    data="$work/data-$name"
    rm -rf "$data"; mkdir -p "$data"
    cp "$2" "$data/save0.json"
    "$app" --headless --size "$size" --fixed-step 16 --seed 1 --data-dir "$data" --script "$work/$name.txt" \
        --shot-dir "$work/shots" --frames 40000 > "$work/$name.log" 2>&1 || rc=$?
    if [ $rc -ne 0 ]; then
        echo "$name: the app exited with $rc"; tail -20 "$work/$name.log"; status=1
    fi
}
# check_shot SHOT...: the shots of $work/shots at $size against their references; a mismatch sets status=1.
check_shot() { check_shots "$src" "$size" "$work/shots" "$@" || status=1; }
