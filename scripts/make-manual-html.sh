#!/usr/bin/env bash
# Makes docs/manual.html from docs/manual.md with pandoc: one page a producer
# opens in any browser, its pictures from docs/pictures inside it, so it can
# be installed as one file. With --check it writes nothing and fails when the
# committed page differs from what docs/manual.md and its pictures make now.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
for argument in "$@"; do
    case "$argument" in
        --check) check=true ;;
        *) echo "make-manual-html: unknown option $argument (only --check)" >&2; exit 2 ;;
    esac
done

command -v pandoc >/dev/null || { echo "make-manual-html: pandoc missing (run scripts/setup.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pandoc docs/manual.md --from markdown+gfm_auto_identifiers --to html5 --standalone --self-contained --resource-path=docs \
    --metadata pagetitle="Brumora manual" --metadata lang=en -o "$work/manual.html"

# Every link within the manual leads to a heading of it.
for target in $(grep -o 'href="#[^"]*"' "$work/manual.html" | sed 's/^href="#//; s/"$//' | sort -u); do
    grep -q "id=\"$target\"" "$work/manual.html" \
        || { echo "make-manual-html: docs/manual.md links to #$target, which no heading is" >&2; exit 1; }
done

if $check; then
    cmp -s "$work/manual.html" docs/manual.html || {
        echo "make-manual-html: docs/manual.html is stale (run scripts/make-manual-html.sh and commit)" >&2
        exit 1
    }
    echo "make-manual-html: docs/manual.html matches docs/manual.md"
else
    cp "$work/manual.html" docs/manual.html
    echo "make-manual-html: wrote docs/manual.html"
fi
