#!/usr/bin/env bash
# The Windows program as a zip of a folder that runs as it is: Tagwright.exe, the Qt libraries
# and plugins it loads (and no others), Menuhook.dll, the help texts and the command-line
# program tagwright-cli.exe (a console program without Qt). The compiler's runtime is
# linked into the programs, so no mingw library goes with them. Then the setup program that
# installs the same folder (res/win/Tagwright.nsi, with makensis).
#
#   package-windows.sh BUILD_DIR OUTPUT_DIR VERSION
set -euo pipefail
build=${1:?usage: package-windows.sh BUILD_DIR OUTPUT_DIR VERSION}
out=${2:?usage}
version=${3:?usage}
source=$(cd "$(dirname "$0")/.." && pwd)
bin=$build/bin
name=Tagwright-$version-win64
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
folder=$stage/$name
mkdir -p "$folder"/platforms "$folder"/styles "$folder"/imageformats

cp "$bin"/Tagwright.exe "$bin"/tagwright-cli.exe "$bin"/Menuhook.dll "$bin"/VersionHistory.txt \
    "$bin"/TermOfUse.txt "$folder"/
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

# The setup installs each file of the folder and its uninstaller removes exactly those: never a
# whole folder, which the user may have chosen to share with other files.
install_list=$stage/install.nsh
remove_list=$stage/remove.nsh
: >"$install_list"
: >"$remove_list"
while IFS= read -r dir; do
    rel=${dir#.}
    rel=${rel#/}
    win=${rel//\//\\}
    target='$INSTDIR'${win:+\\$win}
    echo "SetOutPath \"$target\"" >>"$install_list"
    while IFS= read -r file; do
        echo "File \"$folder/${rel:+$rel/}$file\"" >>"$install_list"
        echo "Delete \"$target\\$file\"" >>"$remove_list"
    done < <(cd "$folder/$rel" && find . -maxdepth 1 -type f -printf '%f\n' | sort)
done < <(cd "$folder" && find . -type d | sort)
# Subfolders after their files, deepest first.
(cd "$folder" && find . -mindepth 1 -type d | sort -r) | while IFS= read -r dir; do
    echo "RMDir \"\$INSTDIR\\$(printf '%s' "${dir#./}" | tr '/' '\\')\"" >>"$remove_list"
done
size_kb=$(du -sk --apparent-size "$folder" | cut -f1)

setup=$(cd "$out" && pwd)/Tagwright-$version-setup.exe
rm -f "$setup"
makensis -V2 -WX -NOCD -DVERSION="$version" -DOUTFILE="$setup" \
    -DICON="$source/res/win/Tagwright.ico" -DLICENSE="$folder/TermOfUse.txt" -DFILES_INSTALL="$install_list" \
    -DFILES_REMOVE="$remove_list" -DSIZE_KB="$size_kb" "$source/res/win/Tagwright.nsi"
echo "$setup"
