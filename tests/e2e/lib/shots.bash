# Shared by the e2e scripts (sourced, not run): compares a run's shots with their stored references
# (tests/e2e/ref/<size>/<shot>.png) within pngdiff.py's per-pixel tolerance. With ZV_UPDATE_REFS=1 the
# shots replace the references instead. In the layout run (ZV_LAYOUT_SIZE set) nothing is compared:
# the runs play at sizes the references are not made for.
#   check_shots SRC SIZE SHOT_DIR SHOT...    prints each mismatch; returns 1 when any shot fails
check_shots() {
    local src=$1 size=$2 dir=$3 failed=0 shot got ref msg
    shift 3
    [ -n "${ZV_LAYOUT_SIZE:-}" ] && return 0
    for shot in "$@"; do
        got="$dir/$shot.png"
        ref="$src/tests/e2e/ref/$size/$shot.png"
        [ -s "$got" ] || { echo "missing shot $size/$shot.png"; failed=1; continue; }
        if [ "${ZV_UPDATE_REFS:-0}" = 1 ]; then
            mkdir -p "$(dirname "$ref")"
            cp "$got" "$ref"
            continue
        fi
        [ -s "$ref" ] || { echo "no reference $size/$shot.png"; failed=1; continue; }
        cmp -s "$ref" "$got" && continue
        msg=$(python3 "$src/tests/e2e/pngdiff.py" "$ref" "$got") || { echo "$size/$shot.png: $msg"; failed=1; }
    done
    return $failed
}
