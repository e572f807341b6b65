#!/usr/bin/env bash
# The Windows program as a zip of a folder that runs as it is: Tagwright.exe, the Qt libraries
# and plugins it loads (and no others), Menuhook.dll and the help texts. The compiler's runtime is
# linked into the programs, so no mingw library goes with them.
#
#   package-windows.sh BUILD_DIR OUTPUT_DIR VERSION
set -euo pipefail
build=${1:?usage: package-windows.sh BUILD_DIR OUTPUT_DIR VERSION}
out=${2:?usage}
version=${3:?usage}
bin=$build/bin
name=Tagwright-$version-win64
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
folder=$stage/$name
mkdir -p "$folder"/platforms "$folder"/styles "$folder"/imageformats

cp "$bin"/Tagwright.exe "$bin"/Menuhook.dll "$bin"/VersionHistory.txt "$bin"/TermOfUse.txt \
    "$folder"/
cp "$bin"/Qt6Core.dll "$bin"/Qt6Gui.dll "$bin"/Qt6Widgets.dll "$folder"/
cp "$bin"/platforms/qwindows.dll "$folder"/platforms/
cp "$bin"/styles/qwindowsvistastyle.dll "$folder"/styles/
# PNG and BMP are built into Qt's Gui library; these are the other formats a picture may have.
cp "$bin"/imageformats/qjpeg.dll "$bin"/imageformats/qgif.dll "$bin"/imageformats/qico.dll \
    "$folder"/imageformats/

# Symbols are of no use to the user.
find "$folder" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

mkdir -p "$out"
zipfile=$(cd "$out" && pwd)/$name.zip
rm -f "$zipfile"
(cd "$stage" && zip -qr -X "$zipfile" "$name")
echo "$zipfile"
