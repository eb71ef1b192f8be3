#!/usr/bin/env bash
# Builds the artwork tool in the build folder (build/, or $BUILD_DIR) and draws the plug-in window's
# background into assets/images/brumora_background.png (and at twice the size
# into brumora_background_2x.png), Brumora's icon into assets/icons/
# (brumora-<size>.png from 16 to 256 px, brumora.ico) and the setup program's
# pictures into packaging/windows/ (wizard.bmp, header.bmp). Pass --preview to
# also write background_preview.png in the build folder with stand-ins for the
# controls. With --check it writes nothing into the tree and fails when a
# committed file differs from what the tool draws now.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
preview=""
check=false

for arg in "$@"; do
    case "$arg" in
        --preview) preview="$build_dir/background_preview.png" ;;
        --check) check=true ;;
        *) echo "make-artwork: unknown option '$arg' (--preview or --check)" >&2; exit 2 ;;
    esac
done

# Everything the tool draws, as committed; with --check drawn elsewhere and compared.
images=assets/images
icons=assets/icons
pictures=packaging/windows
if $check; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    images="$work/images" icons="$work/icons" pictures="$work/pictures"
    preview=""
fi
mkdir -p "$build_dir" "$images" "$icons" "$pictures"
output=$images/brumora_background.png
output_2x=$images/brumora_background_2x.png

# The display typeface ships in assets/fonts in a regular and a bold weight.
shopt -s nullglob
regular=(assets/fonts/*_400Regular.ttf)
bold=(assets/fonts/*_700Bold.ttf)
shopt -u nullglob

if [[ ${#regular[@]} -ne 1 || ${#bold[@]} -ne 1 ]]; then
    echo "make-artwork: expected one *_400Regular.ttf and one *_700Bold.ttf in assets/fonts" >&2
    exit 1
fi

for tool in cmake ninja; do
    if ! command -v "$tool" >/dev/null; then
        echo "make-artwork: '$tool' is missing (run scripts/setup.sh)" >&2
        exit 1
    fi
done

# The tool links the framework modules of the plug-in's build: a configured
# build folder is used as it is, otherwise one is configured.
if [[ ! -f "$build_dir/build.ninja" ]]; then
    echo "make-artwork: configuring $build_dir"
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi

echo "make-artwork: building BrumoraArtwork"
cmake --build "$build_dir" --target BrumoraArtwork --parallel "$(nproc)" >"$build_dir/artwork-build.log" 2>&1 || {
    cat "$build_dir/artwork-build.log" >&2
    echo "make-artwork: build failed" >&2
    exit 1
}

tool="$build_dir/BrumoraArtwork"
if [[ ! -x "$tool" ]]; then
    echo "make-artwork: BrumoraArtwork was not found in $build_dir" >&2
    exit 1
fi

"$tool" "$output" "${regular[0]}" "${bold[0]}" ${preview:+"$preview"}
echo "make-artwork: wrote $output${preview:+ and $preview}"

# The same design at twice the size, for windows scaled above 100 %.
"$tool" --scale 2 "$output_2x" "${regular[0]}" "${bold[0]}"
echo "make-artwork: wrote $output_2x"

"$tool" --installer "$icons" "$pictures" "${regular[0]}" "${bold[0]}"
echo "make-artwork: wrote the icon into $icons and the setup program's pictures into $pictures"

if $check; then
    stale=()
    for file in "$images"/* "$icons"/* "$pictures"/*; do
        case "$file" in
            "$images"/*) committed=assets/images/${file##*/} ;;
            "$icons"/*) committed=assets/icons/${file##*/} ;;
            *) committed=packaging/windows/${file##*/} ;;
        esac
        cmp -s "$file" "$committed" || stale+=("$committed")
    done
    if ((${#stale[@]})); then
        echo "make-artwork: stale artwork (run scripts/make-artwork.sh and commit): ${stale[*]}" >&2
        exit 1
    fi
    echo "make-artwork: every committed picture matches what the tool draws"
fi
