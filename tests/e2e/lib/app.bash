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
#   - sources lib/shots.bash (check_shots, see there).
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
