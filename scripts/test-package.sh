#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it with lintian,
# Debian's package checker (no error, no warning). Installs it with dpkg into
# a private root of its own (never the machine's /usr), checks that every file
# is there (the plug-ins, the programs, the desktop entry, valid for
# desktop-file-validate, the icon at every size, the manual pages, the manual,
# the changelog and the copyright file) and that the stripped binaries still
# run and load, then removes it and checks that nothing of it is left.
set -euo pipefail

# The Standalone's window needs a display: a virtual one when there is none.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    exec xvfb-run -a bash "$0" "$@"
fi

build_dir=$(realpath "${1:?usage: test-package.sh BUILD_DIR}")
cd "$(dirname "$0")/.."
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

echo "test-package: building the package"
(cd "$build_dir" && cpack -G DEB) >"$root/cpack.log" 2>&1 || { cat "$root/cpack.log" >&2; exit 1; }
package=$(ls -t "$build_dir"/packages/brumora_*.deb | head -n 1)

echo "test-package: checking $(basename "$package") with lintian"
command -v lintian >/dev/null || { echo "test-package: lintian missing (run scripts/setup.sh)" >&2; exit 1; }
if ! report=$(lintian --fail-on error,warning "$package" 2>&1); then
    grep -v "running with root privileges" <<<"$report" >&2 || true
    echo "test-package: lintian reports errors or warnings on the package" >&2
    exit 1
fi
# cpack writes characters such as an apostrophe in the description as XML
# entities, which a package manager shows as they are.
if dpkg-deb -f "$package" Description | grep -qE '&[a-z]+;'; then
    echo "test-package: the description holds an escaped character (&...;): rephrase packaging/linux/description" >&2
    exit 1
fi

# A dpkg database of its own: the package's dependencies are the machine's.
echo "test-package: installing $(basename "$package") into a private root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg_root=(dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless --log=/dev/null)
"${dpkg_root[@]}" -i "$package" >"$root/dpkg.log" 2>&1 || { cat "$root/dpkg.log" >&2; exit 1; }

paths=(usr/lib/vst3/Brumora.vst3/Contents/x86_64-linux/Brumora.so
       usr/lib/lv2/Brumora.lv2/libBrumora.so usr/lib/lv2/Brumora.lv2/manifest.ttl
       usr/bin/brumora usr/bin/brumora-render
       usr/share/applications/brumora.desktop
       usr/share/man/man1/brumora.1.gz usr/share/man/man1/brumora-render.1.gz
       usr/share/doc/brumora/manual.html usr/share/doc/brumora/changelog.gz usr/share/doc/brumora/copyright)
for size in 16 24 32 48 64 128 256; do
    paths+=("usr/share/icons/hicolor/${size}x${size}/apps/brumora.png")
done
for path in "${paths[@]}"; do
    if [ ! -e "$root/$path" ]; then
        echo "test-package: missing /$path" >&2
        exit 1
    fi
done

# The stripped renderer still renders; the stripped VST3 still loads into a
# host and plays (the suite's host test, pointed at the installed copy), the
# Standalone opens its window, and the LV2 library still exports what a host
# looks up.
echo "test-package: rendering a note with the installed brumora-render"
mkdir -p "$root/home"
HOME="$root/home" "$root/usr/bin/brumora-render" --notes C1 --length 0.5 --out "$root/home/out" >"$root/render.log" 2>&1 \
    || { cat "$root/render.log" >&2; exit 1; }
[ -s "$root/home/out/Default - C1.wav" ] || { echo "test-package: the installed brumora-render wrote no Default - C1.wav" >&2; exit 1; }
if [ -x "$build_dir/tests/BrumoraHostTests" ]; then
    echo "test-package: loading the installed VST3 into the host test"
    HOME="$root/home" BRUMORA_VST3_PATH="$root/usr/lib/vst3/Brumora.vst3" "$build_dir/tests/BrumoraHostTests" \
        --gtest_filter='*/PluginHost.LoadsAsBrumoraInstrument/VST3:*/PluginHost.RendersAFiniteAudibleNote/VST3' >"$root/host.log" 2>&1 \
        || { cat "$root/host.log" >&2; echo "test-package: the installed VST3 does not load or play" >&2; exit 1; }
fi
echo "test-package: opening the installed Standalone's window"
command -v xdotool >/dev/null || { echo "test-package: xdotool missing (run scripts/setup.sh)" >&2; exit 1; }
HOME="$root/home" "$root/usr/bin/brumora" >"$root/standalone.log" 2>&1 &
standalone=$!
window_opened=true
timeout 30 xdotool search --sync --pid "$standalone" --name '^Brumora$' >/dev/null || window_opened=false
kill "$standalone" 2>/dev/null || true
wait "$standalone" 2>/dev/null || true
$window_opened || { cat "$root/standalone.log" >&2; echo "test-package: the installed brumora opened no window" >&2; exit 1; }
for symbol in lv2_descriptor lv2ui_descriptor; do
    nm -D --defined-only "$root/usr/lib/lv2/Brumora.lv2/libBrumora.so" | grep -qw "$symbol" \
        || { echo "test-package: the installed LV2 library does not export $symbol" >&2; exit 1; }
done

# The manual pages are those docs/*.1.md make, and brumora-render's lists
# every option its --help does.
bash scripts/make-man-pages.sh --check --renderer "$root/usr/bin/brumora-render"
for page in brumora brumora-render; do
    zcmp -s "$root/usr/share/man/man1/$page.1.gz" "docs/$page.1" \
        || { echo "test-package: the package's $page.1 is not docs/$page.1" >&2; exit 1; }
done
changelog_version=$(zcat "$root/usr/share/doc/brumora/changelog.gz" | sed -n '1s/^brumora (\([^)]*\)).*/\1/p')
package_version=$(dpkg-deb -f "$package" Version)
[ "$changelog_version" = "$package_version" ] \
    || { echo "test-package: the changelog's latest entry is $changelog_version, the package is $package_version: add an entry to packaging/linux/changelog" >&2; exit 1; }

desktop-file-validate "$root/usr/share/applications/brumora.desktop"
grep -qx "Exec=brumora" "$root/usr/share/applications/brumora.desktop"
grep -qx "Icon=brumora" "$root/usr/share/applications/brumora.desktop"
cmp -s "$root/usr/share/doc/brumora/manual.html" docs/manual.html \
    || { echo "test-package: the package's manual is not docs/manual.html" >&2; exit 1; }
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$root/usr/share/doc/brumora/copyright" \
    || { echo "test-package: the copyright file is not in Debian's format" >&2; exit 1; }
for size in 16 24 32 48 64 128 256; do
    cmp -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/brumora.png" "assets/icons/brumora-$size.png" \
        || { echo "test-package: the ${size} px icon is not assets/icons/brumora-$size.png" >&2; exit 1; }
done

echo "test-package: removing the package"
"${dpkg_root[@]}" --purge brumora >"$root/dpkg.log" 2>&1 || { cat "$root/dpkg.log" >&2; exit 1; }
left=""
if [ -d "$root/usr" ]; then
    left=$(find "$root/usr" -type f -o -type l | sed "s|^$root||")
fi
if [ -n "$left" ]; then
    echo "test-package: left after removing the package:" >&2
    echo "$left" >&2
    exit 1
fi
echo "test-package: passed"
