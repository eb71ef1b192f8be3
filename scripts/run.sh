#!/usr/bin/env bash
# Sets up and builds only what the plug-ins and the renderer need, installs
# the plug-ins for the current user, plays a self-check note, and renders a
# demo into out/: an 808 pattern and a line with slides and a bend with the
# default sound, and a pack of the whole factory library.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --plugins-only
bash scripts/build.sh --plugins-only

build_dir=${BUILD_DIR:-build}
artefacts="$build_dir/Brumora_artefacts/Release"

echo "run: installing VST3 into ~/.vst3 and LV2 into ~/.lv2"
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
rm -rf "$HOME/.vst3/Brumora.vst3" "$HOME/.lv2/Brumora.lv2"
cp -r "$artefacts/VST3/Brumora.vst3" "$HOME/.vst3/"
cp -r "$artefacts/LV2/Brumora.lv2" "$HOME/.lv2/"
echo "run: standalone program at $(realpath "$artefacts/Standalone/Brumora")"

echo "run: self-check: one note through the plug-in's processor"
"$build_dir/brumora-render" --notes C1 --out out/check

echo "run: rendering the demo pattern and the slide line into out/demo"
"$build_dir/brumora-render" --midi assets/demo/808-pattern.mid --out out/demo
"$build_dir/brumora-render" --midi assets/demo/808-slides.mid --set slide=0.12 --out out/demo

# A fresh folder, so a preset renamed or removed since the last run leaves no file behind.
echo "run: rendering the whole factory library at C1, F1 and G1 into a fresh out/pack"
rm -rf out/pack
"$build_dir/brumora-render" --all-factory --notes C1,F1,G1 --out out/pack

echo "run: demo pattern $(realpath "out/demo/Default - 808-pattern.wav")"
echo "run: slide line $(realpath "out/demo/Default - 808-slides.wav")"
echo "run: demo listing (both renders) $(realpath out/demo/manifest.csv)"
echo "run: pack overview $(realpath out/pack/overview.png)"
