#!/usr/bin/env bash
# Checks that each Windows program shows Brumora's icon: its icon group holds
# the very pictures of assets/icons/brumora.ico, at every size.
# Usage: shows-brumora-icon.sh FILE...
set -euo pipefail
cd "$(dirname "$0")/.."

[ $# -gt 0 ] || { echo "usage: shows-brumora-icon.sh FILE..." >&2; exit 2; }
command -v wrestool >/dev/null || { echo "shows-brumora-icon: wrestool missing (run scripts/setup.sh)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/brumora-icon.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Every picture of the icon file, named by its size.
pictures() {
    mkdir -p "$2"
    icotool -x -o "$2" "$1"
    for picture in "$2"/*.png; do
        mv "$picture" "$2/${picture##*_}"
    done
}
pictures assets/icons/brumora.ico "$work/ours"

for file in "$@"; do
    rm -rf "$work/shown" "$work/shown.ico"
    if ! wrestool -x -t 14 "$file" -o "$work/shown.ico" 2>/dev/null || [ ! -s "$work/shown.ico" ]; then
        echo "shows-brumora-icon: $(basename "$file") has no icon" >&2
        exit 1
    fi
    pictures "$work/shown.ico" "$work/shown"
    for ours in "$work/ours"/*.png; do
        cmp -s "$ours" "$work/shown/${ours##*/}" || {
            echo "shows-brumora-icon: $(basename "$file") shows another icon than Brumora's (at ${ours##*/})" >&2
            exit 1
        }
    done
    echo "shows-brumora-icon: $(basename "$file") shows Brumora's icon"
done
