#!/usr/bin/env bash
# Builds static MinGW-w64 libpng, libjpeg-turbo, libFLAC and Google Benchmark
# from Debian's own source packages into a sysroot inside the Windows build folder. Quick when the
# sysroot is already complete. Leaves the machine's apt configuration alone.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=$(realpath -m "${1:-build-windows}")
sysroot="$build_dir/mingw-sysroot"
work="$build_dir/mingw-deps"
toolchain="$PWD/cmake/mingw/toolchain-x86_64-w64-mingw32.cmake"

# The marker names what the sysroot holds; an older one is rebuilt.
marker="$sysroot/.complete-png-jpeg-flac-benchmark"
if [ -f "$marker" ]; then
    echo "mingw-deps: sysroot ready at $sysroot"
    exit 0
fi

echo "mingw-deps: fetching Debian sources of libpng, libjpeg-turbo, flac and benchmark"
rm -rf "$work" "$sysroot"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src" "$sysroot"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat > "$work/apt/sources.list" <<SOURCES
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
SOURCES
apt_options=(-o "Dir::Etc::SourceList=$work/apt/sources.list"
             -o "Dir::Etc::SourceParts=/dev/null"
             -o "Dir::State::Lists=$work/apt/lists"
             -o "Dir::Cache=$work/apt/cache"
             -o "APT::Sandbox::User=root")
apt-get "${apt_options[@]}" -qq update
(cd "$work/src" && apt-get "${apt_options[@]}" -qq source libpng1.6 libjpeg-turbo flac benchmark >/dev/null)

cmake_cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_INSTALL_PREFIX="$sysroot" -DCMAKE_POSITION_INDEPENDENT_CODE=ON)

echo "mingw-deps: building libjpeg-turbo"
jpeg_src=$(find "$work/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
cmake -S "$jpeg_src" -B "$work/build-jpeg" "${cmake_cross[@]}" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -Wno-dev >/dev/null
cmake --build "$work/build-jpeg" --target install >/dev/null
# The image loader compiles with the library's internal declarations.
cp "$jpeg_src/jpegint.h" "$sysroot/include/"

echo "mingw-deps: building libpng"
png_src=$(find "$work/src" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)
cmake -S "$png_src" -B "$work/build-png" "${cmake_cross[@]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DSKIP_INSTALL_PROGRAMS=ON \
    -DZLIB_USE_STATIC_LIBS=ON >/dev/null
cmake --build "$work/build-png" --target install >/dev/null

echo "mingw-deps: building libFLAC"
flac_src=$(find "$work/src" -maxdepth 1 -type d -name 'flac-*' | head -n 1)
# The library alone, without Ogg, programs, documentation or tests. No AVX code:
# MinGW keeps the stack only 16-byte aligned and 256-bit spills there fault.
# No stack protector or fortified calls: both would need MinGW's libssp.
cmake -S "$flac_src" -B "$work/build-flac" "${cmake_cross[@]}" \
    -DBUILD_SHARED_LIBS=OFF -DWITH_OGG=OFF -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DINSTALL_PKGCONFIG_MODULES=OFF \
    -DINSTALL_CMAKE_CONFIG_MODULE=OFF -DWITH_AVX=OFF -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF -Wno-dev >/dev/null
cmake --build "$work/build-flac" --target install >/dev/null

echo "mingw-deps: building Google Benchmark"
benchmark_src=$(find "$work/src" -maxdepth 1 -type d -name 'benchmark-*' | head -n 1)
# Debian's patches stop the library reading its version from Git tags; it
# comes from the folder name instead, as Debian's own build passes it.
cmake -S "$benchmark_src" -B "$work/build-benchmark" "${cmake_cross[@]}" -DGIT_VERSION="${benchmark_src##*/benchmark-}" \
    -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
    -DBENCHMARK_ENABLE_LTO=OFF -DBENCHMARK_ENABLE_INSTALL=ON -DBENCHMARK_INSTALL_DOCS=OFF \
    -DBUILD_SHARED_LIBS=OFF -Wno-dev >/dev/null
cmake --build "$work/build-benchmark" --target install >/dev/null

touch "$marker"
echo "mingw-deps: sysroot ready at $sysroot"
