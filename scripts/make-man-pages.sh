#!/usr/bin/env bash
# Makes the manual pages docs/brumora.1 and docs/brumora-render.1 from their
# Markdown beside them with pandoc; the Debian package installs them. With
# --check it writes nothing and fails when a committed page differs from what
# its Markdown makes now. With --renderer PATH it also checks that
# brumora-render's page describes every option PATH's --help lists, with the
# same defaults (the value after "(default"), and no option the help does not
# list.
set -euo pipefail

check=false
renderer=""
while [ $# -gt 0 ]; do
    case "$1" in
        --check) check=true ;;
        --renderer) renderer=$(realpath "${2:?make-man-pages: --renderer needs a path}"); shift ;;
        *) echo "make-man-pages: unknown option $1 (only --check and --renderer PATH)" >&2; exit 2 ;;
    esac
    shift
done
cd "$(dirname "$0")/.."

command -v pandoc >/dev/null || { echo "make-man-pages: pandoc missing (run scripts/setup.sh)" >&2; exit 1; }

version=$(bash scripts/project-version.sh)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for page in brumora brumora-render; do
    pandoc "docs/$page.1.md" --from markdown-smart --to man --standalone \
        --metadata footer="Brumora $version" -o "$work/$page.1"
    if $check; then
        cmp -s "$work/$page.1" "docs/$page.1" || {
            echo "make-man-pages: docs/$page.1 is stale (run scripts/make-man-pages.sh and commit)" >&2
            exit 1
        }
        echo "make-man-pages: docs/$page.1 matches docs/$page.1.md"
    else
        cp "$work/$page.1" "docs/$page.1"
        echo "make-man-pages: wrote docs/$page.1"
    fi
done

[ -n "$renderer" ] || exit 0

# The help's options: an entry starts with "  --name" and goes on over the
# lines indented deeper; its default is the "(default X" in it. The page's
# options are its definition terms, "**\--name**".
echo "make-man-pages: checking docs/brumora-render.1.md against $renderer --help"
"$renderer" --help >"$work/help.txt"
awk '/^  --[a-z]/ { if (entry != "") print entry; entry = $0; next }
     /^      / && entry != "" { entry = entry " " $0; next }
     { if (entry != "") print entry; entry = "" }
     END { if (entry != "") print entry }' "$work/help.txt" >"$work/help-entries.txt"
[ -s "$work/help-entries.txt" ] || { echo "make-man-pages: no options found in $renderer --help" >&2; exit 1; }

# Each page entry on one line: its term, then its definition without markup.
awk '/^\*\*\\--[a-z]/ { if (entry != "") print entry; entry = $0; next }
     /^(:   |    )/ && entry != "" { entry = entry " " $0; next }
     /^$/ { next }
     { if (entry != "") print entry; entry = "" }
     END { if (entry != "") print entry }' docs/brumora-render.1.md \
    | sed 's/\\-/-/g; s/[*`]//g; s/  */ /g' >"$work/page-entries.txt"

failed=false
while read -r option rest; do
    entry=$(grep -E -- "^$option( |,|$)" "$work/page-entries.txt" || true)
    if [ -z "$entry" ]; then
        echo "make-man-pages: docs/brumora-render.1.md does not describe $option" >&2
        failed=true
        continue
    fi
    default=$(sed -n 's/.*(default \([^;),]*\).*/\1/p' <<<"$rest")
    if [ -n "$default" ] && ! grep -qF -- "default $default" <<<"$entry"; then
        echo "make-man-pages: docs/brumora-render.1.md does not give $option's default, $default" >&2
        failed=true
    fi
done <"$work/help-entries.txt"

for option in $(grep -oE '^--[a-z-]+' "$work/page-entries.txt"); do
    if [ "$option" != "--help" ] && ! grep -qE -- "^  $option( |$)" "$work/help.txt"; then
        echo "make-man-pages: docs/brumora-render.1.md describes $option, which $renderer --help does not list" >&2
        failed=true
    fi
done
$failed && exit 1
echo "make-man-pages: docs/brumora-render.1.md describes every option of --help"
