#!/usr/bin/env bash
# Prints the project version, read from CMakeLists.txt's project() call, the
# one place it is set.
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(sed -n 's/^project *( *Brumora  *VERSION  *\([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "project-version: no version in CMakeLists.txt's project()" >&2; exit 1; }
echo "$version"
