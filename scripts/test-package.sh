#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a temporary
# root and checks that every installed file is there.
set -euo pipefail

build_dir=$(realpath "${1:?usage: test-package.sh BUILD_DIR}")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

echo "test-package: building the package"
(cd "$build_dir" && cpack -G DEB >/dev/null)
package=$(ls -t "$build_dir"/packages/brumora_*.deb | head -n 1)

echo "test-package: unpacking $(basename "$package")"
dpkg -x "$package" "$root"

for path in usr/lib/vst3/Brumora.vst3/Contents/x86_64-linux/Brumora.so \
            usr/lib/lv2/Brumora.lv2/libBrumora.so usr/lib/lv2/Brumora.lv2/manifest.ttl \
            usr/bin/brumora usr/bin/brumora-render; do
    if [ ! -e "$root/$path" ]; then
        echo "test-package: missing /$path" >&2
        exit 1
    fi
done

"$root/usr/bin/brumora-render" --help >/dev/null
echo "test-package: passed"
