#!/usr/bin/env bash
# Sets up, builds and installs the plug-ins for the current user, then plays a
# short self-check note through the built VST3 and prints its level.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh

build_dir=${BUILD_DIR:-build}
artefacts="$build_dir/Brumora_artefacts/Release"

echo "run: installing VST3 into ~/.vst3 and LV2 into ~/.lv2"
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
rm -rf "$HOME/.vst3/Brumora.vst3" "$HOME/.lv2/Brumora.lv2"
cp -r "$artefacts/VST3/Brumora.vst3" "$HOME/.vst3/"
cp -r "$artefacts/LV2/Brumora.lv2" "$HOME/.lv2/"
echo "run: standalone program at $(realpath "$artefacts/Standalone/Brumora")"

echo "run: self-check render through the built VST3"
"$build_dir/tests/BrumoraHostTests" --gtest_brief=1 \
    --gtest_filter='Formats/PluginHost.RendersAFiniteAudibleNote/VST3'
