#!/usr/bin/env bash
# Builds the Debian package from a build folder, installs it with dpkg into a
# private root of its own (never the machine's /usr), checks that every file
# is there (the plug-ins, the programs, the desktop entry, valid for
# desktop-file-validate, the icon at every size, the manual and the copyright
# file), then removes it and checks that nothing of it is left.
set -euo pipefail

build_dir=$(realpath "${1:?usage: test-package.sh BUILD_DIR}")
cd "$(dirname "$0")/.."
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

echo "test-package: building the package"
(cd "$build_dir" && cpack -G DEB >/dev/null)
package=$(ls -t "$build_dir"/packages/brumora_*.deb | head -n 1)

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
       usr/share/doc/brumora/manual.html usr/share/doc/brumora/copyright)
for size in 16 24 32 48 64 128 256; do
    paths+=("usr/share/icons/hicolor/${size}x${size}/apps/brumora.png")
done
for path in "${paths[@]}"; do
    if [ ! -e "$root/$path" ]; then
        echo "test-package: missing /$path" >&2
        exit 1
    fi
done

"$root/usr/bin/brumora-render" --help >/dev/null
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
