#!/usr/bin/env bash
# Checks the Windows zip: unpacked in an empty folder, every library a program or plugin of it
# imports is either beside it or one of Windows' own, tagwright-cli.exe runs from there, and
# Tagwright.exe started there under Wine on a folder of MP3s shows them.
#
#   check-package-windows.sh ZIP BUILD_DIR
set -euo pipefail
zip=${1:?usage: check-package-windows.sh ZIP BUILD_DIR}
build=$(cd "${2:?usage}" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

unzip -q "$zip" -d "$work"
folder=$(echo "$work"/Tagwright-*-win64)
for program in Tagwright.exe tagwright-cli.exe; do
    [ -f "$folder/$program" ] || { echo "no $program in $zip" >&2; exit 1; }
done

# Windows' own libraries (and the C runtime every Windows has).
system='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comdlg32|comctl32|shlwapi|uuid|ws2_32|winmm|imm32|dwmapi|uxtheme|version|netapi32|userenv|wtsapi32|mpr|crypt32|bcrypt|dnsapi|iphlpapi|secur32|setupapi|d3d9|d3d11|d3d12|dxgi|dcomp|d2d1|dwrite|msvcrt|authz|shcore|api-ms-win-.*|ucrtbase|winspool\.drv|opengl32|glu32|rpcrt4|ntdll)\.dll$'
status=0
while IFS= read -r -d '' pe; do
    while read -r dll; do
        lower=$(echo "$dll" | tr 'A-Z' 'a-z')
        if echo "$lower" | grep -Eq "$system"; then
            continue
        fi
        if [ ! -f "$folder/$dll" ]; then
            echo "$(basename "$pe") needs $dll, which the package lacks" >&2
            status=1
        fi
    done < <(x86_64-w64-mingw32-objdump -p "$pe" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$folder" -name '*.exe' -print0 -o -name '*.dll' -print0)
[ $status -eq 0 ] || exit $status
# Only what the program loads: no test library, no offscreen platform.
for extra in Qt6Test.dll Qt6Network.dll platforms/qoffscreen.dll; do
    if [ -e "$folder/$extra" ]; then
        echo "the package holds $extra, which the program does not load" >&2
        exit 1
    fi
done

. "$build/wine-env.sh"
# The command-line program alone, without anything of the build beside it.
version=$("$build/wine-run.sh" "$folder/tagwright-cli.exe" --version) ||
    { echo "tagwright-cli.exe --version failed from the package: $version" >&2; exit 1; }
case $version in
tagwright-cli\ *) ;;
*) echo "tagwright-cli.exe --version printed: $version" >&2; exit 1 ;;
esac
TW_E2E_PROGRAM="$folder/Tagwright.exe" TW_E2E_WORK="$build/package-check" \
    TW_E2E_PREFIX="$TW_WINEPREFIX" TW_WINE_RUN="$build/wine-run.sh" \
    TW_E2E_INVOKER="$build/bin/MenuhookInvoker.exe" \
    TW_WINE="$TW_WINE" TW_WINESERVER="$TW_WINESERVER" PYTHONDONTWRITEBYTECODE=1 \
    /usr/bin/python3 "$here/tests/e2e-wine/package_check.py"
echo "The Windows package $(basename "$zip") is complete and starts."
