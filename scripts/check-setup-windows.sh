#!/usr/bin/env bash
# Checks the Windows setup program in a Wine prefix made fresh for it: the silent setup, the
# context menu of the installed program as Explorer uses it, the refusals while the program runs,
# an upgrade, and the silent uninstall (tests/e2e-wine/setup_check.py).
#
#   check-setup-windows.sh SETUP ZIP VERSION BUILD_DIR
set -euo pipefail
usage="usage: check-setup-windows.sh SETUP ZIP VERSION BUILD_DIR"
setup=$(realpath "${1:?$usage}")
zip=$(realpath "${2:?$usage}")
version=${3:?$usage}
build=$(cd "${4:?$usage}" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$setup" ] || { echo "no setup program $setup" >&2; exit 1; }

. "$build/wine-env.sh"
work=$build/setup-check
prefix=$work/fresh-prefix
rm -rf "$work"
mkdir -p "$work"
# A machine on which nothing of the program was ever registered.
WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe=' \
    "$TW_WINE" wineboot --init >/dev/null 2>&1
WINEPREFIX=$prefix "$TW_WINESERVER" -w
touch "$prefix/.ready"

TW_E2E_SETUP="$setup" TW_E2E_ZIP="$zip" TW_E2E_VERSION="$version" TW_E2E_WORK="$work" \
    TW_E2E_PROGRAM="$build/bin/Tagwright.exe" TW_E2E_PREFIX="$prefix" \
    TW_WINE_RUN="$build/wine-run.sh" TW_E2E_INVOKER="$build/bin/MenuhookInvoker.exe" \
    TW_WINE="$TW_WINE" TW_WINESERVER="$TW_WINESERVER" TW_E2E_TIMEOUT=60 \
    PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$here/tests/e2e-wine/setup_check.py"
rm -rf "$prefix"
echo "The Windows setup $(basename "$setup") installs, works from Explorer's menu and uninstalls."
