#!/usr/bin/env bash
# Builds Qt 6 (qtbase: Core, Gui, Widgets, Network, Test, the Windows platform plugins, the native
# style and the image formats) for 64-bit Windows with Debian's mingw-w64, from Debian's source
# package of the Qt the Linux build uses, so that the Linux moc, uic and rcc serve the cross build.
# The Windows build runs it when neither TW_QT_WINDOWS nor the prebuilt archive is at hand.
#
#   build-qt-mingw.sh PREFIX WORKDIR      # about an hour on 2 cores
#
# Needs deb-src entries for Debian's archive (apt-get source).
set -euo pipefail
prefix=${1:?usage: build-qt-mingw.sh PREFIX WORKDIR}
work=${2:?usage: build-qt-mingw.sh PREFIX WORKDIR}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$work" && cd "$work"

version=$(dpkg-query -W -f='${source:Upstream-Version}' qt6-base-dev | sed 's/+dfsg.*//')
src=$work/qtbase-everywhere-src-$version
if [ ! -d "$src" ]; then
    apt-get source --download-only "qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev)"
    tar xJf qt6-base_"$version"+dfsg.orig.tar.xz
fi

# Our toolchain: the POSIX thread model, the compiler's runtime linked statically.
cmake -G Ninja -S "$src" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/MingwToolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="$(dirname "$(ls -d /usr/lib/*/cmake/Qt6HostInfo | head -1)")" \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
    -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_openssl=OFF -DINPUT_openssl=no -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_tabletevent=OFF
cmake --build "$work/build" -j "$(nproc)"
cmake --install "$work/build"
echo "Qt $version for x86_64-w64-mingw32 installed in $prefix"
