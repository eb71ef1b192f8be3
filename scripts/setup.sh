#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (with
# --plugins-only, just what the plug-ins and the renderer need). Quick when
# they are already there; safe to run any number of times.
set -euo pipefail

# The plug-ins and the renderer need only the first line; the tests, the
# Windows cross-build and the sanitizer builds need the rest.
packages=(cmake ninja-build g++ pkg-config ccache patch juce-modules-source libjack-jackd2-dev)
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth
               # the Windows cross-build, its installer and its tests under Wine
               g++-mingw-w64-x86-64-posix libz-mingw-w64-dev binutils-mingw-w64-x86-64
               dpkg-dev xz-utils zip unzip nsis wine wine64
               # Authenticode signing and its check, with a throwaway certificate
               osslsigncode openssl
               # the HTML manual and the manual pages, the .deb's desktop entry check,
               # the programs' icons
               pandoc desktop-file-utils icoutils
               # the .deb's dependencies (cpack reads the binaries with file and
               # dpkg-shlibdeps) and its check by Debian's package checker
               file lintian
               # the sanitizer builds and the fuzz targets
               clang-14 libclang-rt-14-dev llvm-14
               # the Linux Standalone in a JACK graph: a real server on its
               # dummy driver, its tools and recorder, and clicks in the window
               jackd2 xdotool)

if [ "${1:-}" = "--plugins-only" ]; then
    shift
else
    packages+=("${test_packages[@]}")
fi

packages+=("$@")

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: all packages present"
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# jackd2 asks whether to raise realtime limits for the audio group: the tests
# run the server without realtime priority, so the answer is no.
if [[ " ${missing[*]} " == *" jackd2 "* ]]; then
    echo "jackd2 jackd/tweak_rt_limits boolean false" | $sudo debconf-set-selections
fi
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
