#!/usr/bin/env bash
# Renders the manual's pictures of what each control does into docs/pictures/
# with brumora-render. With --check it writes nothing and fails when a
# committed picture differs from what the renderer draws now.
# The window screenshot and the close-up of its sound tools come from the
# editor test's captures, whose wave display follows the clock; --window
# copies them in and they are never checked.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
render="$build_dir/brumora-render"
pictures=docs/pictures
check=false
window=false

for argument in "$@"; do
    case "$argument" in
        --check) check=true ;;
        --window) window=true ;;
        *) echo "make-manual-pictures: unknown option $argument (use --check or --window)" >&2; exit 2 ;;
    esac
done

if [[ ! -d "$build_dir" ]]; then
    echo "make-manual-pictures: no build folder $build_dir; run scripts/build.sh first" >&2
    exit 1
fi

echo "pictures: building brumora-render in $build_dir"
cmake --build "$build_dir" --target brumora-render >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$pictures"
stale=()

# A freshly drawn picture: compared with the committed one, or put in its place.
keep() {
    local drawn=$1 name=$2
    if $check; then
        cmp -s "$drawn" "$pictures/$name" || stale+=("$name")
        echo "pictures: checked $name"
    else
        cp "$drawn" "$pictures/$name"
        echo "pictures: wrote $name"
    fi
}

# One control at a few settings, one note (or the slide line) from the default sound.
sweep() {
    local id=$1
    shift
    "$render" --sweep "$id" "$@" --out "$work/$id" >/dev/null 2>&1 || {
        echo "make-manual-pictures: brumora-render failed for $id" >&2
        exit 1
    }
    local name=${id%%=*}.png
    keep "$work/$id/$name" "$name"
}

# One category of the factory library, every preset on F1, as the overview
# of a rendered folder shows it: library-<category>.png.
category() {
    local category=$1
    local slug
    slug=$(echo "$category" | tr 'A-Z' 'a-z' | sed -e 's/&/and/g' -e 's/[^a-z0-9]\+/-/g')
    "$render" --category "$category" --notes F1 --length 2 --out "$work/library-$slug" >/dev/null 2>&1 || {
        echo "make-manual-pictures: brumora-render failed for the category $category" >&2
        exit 1
    }
    keep "$work/library-$slug/overview.png" "library-$slug.png"
}

slides=assets/demo/808-slides.mid

sweep sub=0,1,3
sweep boost=0,0.2,2
sweep gain=0.1,0.5,2
sweep spdOn=0,1
sweep speed=0.3,1,2 --set spdOn=1
sweep fade=0,0.5,1
sweep grit=0,0.5,1
sweep pamt=0,0.35,1
sweep pspd=0,0.2,1
sweep pcurv=0,1
sweep stype=0,1,2
sweep slide=0,0.12,0.5 --midi "$slides" --length 1
sweep bend=0,2,12 --midi "$slides" --length 1
sweep vel=0,0.5,1
sweep tune=-5,0,7
sweep fine=-50,0,50
sweep attack=0.01,0.1,0.5
sweep decay=0,0.25,1.5
sweep sust=0,1,3
sweep rel=0,0.3,2
sweep punch=0,0.1,1
sweep dark=0,0.1,1
sweep harm=0,0.5,1
sweep glide=0,0.05,0.5
sweep crush=0,0.5,1

# The categories as the renderer's help lists them, from the factory table.
mapfile -t categories < <("$render" --help | sed -n '/categories:/,/--all-factory/p' | grep -o '"[^"]*"' | tr -d '"')
if ((${#categories[@]} == 0)); then
    echo "make-manual-pictures: brumora-render --help lists no categories" >&2
    exit 1
fi
for name in "${categories[@]}"; do
    category "$name"
done

if $window; then
    for picture in editor:window sound-tools:sound-tools; do
        capture="$build_dir/tests/pictures/${picture%%:*}.png"
        [[ -f "$capture" ]] || { echo "make-manual-pictures: no $capture; run the editor tests first" >&2; exit 1; }
        cp "$capture" "$pictures/${picture##*:}.png"
        echo "pictures: copied ${picture##*:}.png from the editor test"
    done
fi

if ((${#stale[@]})); then
    echo "make-manual-pictures: stale pictures (run scripts/make-manual-pictures.sh and commit): ${stale[*]}" >&2
    exit 1
fi
