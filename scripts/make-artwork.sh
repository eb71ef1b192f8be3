#!/usr/bin/env bash
# Builds the artwork tool in build-artwork/ and renders the plug-in window's
# background into assets/images/brumora_background.png, and at twice the size
# into assets/images/brumora_background_2x.png. Pass --preview to also
# write build-artwork/background_preview.png with stand-ins for the controls.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build-artwork
output=assets/images/brumora_background.png
output_2x=assets/images/brumora_background_2x.png
preview=""

for arg in "$@"; do
    case "$arg" in
        --preview) preview="$build_dir/background_preview.png" ;;
        *) echo "make-artwork: unknown option '$arg' (only --preview)" >&2; exit 2 ;;
    esac
done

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

if [[ -f "$build_dir/build.ninja" ]]; then
    echo "make-artwork: $build_dir already configured"
else
    launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi

    echo "make-artwork: configuring $build_dir"
    cmake -S tools/artwork -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
fi

echo "make-artwork: building BrumoraArtwork"
cmake --build "$build_dir" --target BrumoraArtwork --parallel "$(nproc)" >"$build_dir/build.log" 2>&1 || {
    cat "$build_dir/build.log" >&2
    echo "make-artwork: build failed" >&2
    exit 1
}

tool="$build_dir/BrumoraArtwork_artefacts/Release/BrumoraArtwork"
if [[ ! -x "$tool" ]]; then
    echo "make-artwork: BrumoraArtwork was not found in $build_dir" >&2
    exit 1
fi

mkdir -p "$(dirname "$output")"
"$tool" "$output" "${regular[0]}" "${bold[0]}" ${preview:+"$preview"}
echo "make-artwork: wrote $output${preview:+ and $preview}"

# The same design at twice the size, for windows scaled above 100 %.
"$tool" --scale 2 "$output_2x" "${regular[0]}" "${bold[0]}"
echo "make-artwork: wrote $output_2x"
