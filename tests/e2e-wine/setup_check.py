#!/usr/bin/python3
"""The Windows setup program (TW_E2E_SETUP) in a fresh Wine prefix, as an administrator deploys
it and a user meets it. Run by scripts/check-setup-windows.sh.

- A silent setup puts every file of the zip (TW_E2E_ZIP) into "Program Files\\Corvell\\Tagwright",
  the Start menu shortcut, the uninstall entry, and the program's registration: the COM class and
  the handler keys under the file classes of the six hooked types.
- The registered handler, created through COM as Explorer creates it, starts the installed program
  with two files, which it lists.
- While the program runs, the setup and the uninstaller refuse and change nothing.
- An upgrade keeps the settings and the state of the context menu.
- A silent uninstall leaves no file, no key of the registration and no uninstall entry, and keeps
  the user's settings unless asked with /REMOVESETTINGS.
"""

import os
import subprocess
import zipfile

import wine_harness
from harness import E2eError, expect_equal, wait_for
from wine_harness import WINE, WineSession, read_registry_file

SETUP = os.environ.get("TW_E2E_SETUP", "")
ZIP = os.environ.get("TW_E2E_ZIP", "")
VERSION = os.environ.get("TW_E2E_VERSION", "")

CLSID = "{5A6DE7BD-86AE-47C7-B886-192E505D51FB}"
TYPES = [".mp3", ".mp2", ".mp1", ".m3u", ".m3u8", "Folder"]
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\Tagwright"
CLASSES = "Software\\Classes\\"
DEFAULT_DIR = r"C:\Program Files\Corvell\Tagwright"
OTHER_DIR = r"C:\Music Tools\Tagwright"
REFUSED = 2


class Machine:
    """The prefix seen as a Windows machine: its files and its two registry hives."""

    def __init__(self, session):
        self.s = session

    def file(self, windows_path):
        """The Linux path of a path on drive C:."""
        assert windows_path[:3].upper() == "C:\\"
        return os.path.join(self.s.prefix, "drive_c", *windows_path[3:].split("\\"))

    def hive(self, name):
        self.s.wait_wine_idle()
        keys = read_registry_file(os.path.join(self.s.prefix, name))
        return {k.lower(): {n.lower(): v for n, v in values.items()} for k, values in keys.items()}

    def machine_keys(self):
        return self.hive("system.reg")

    def user_keys(self):
        return self.hive("user.reg")

    def classes_default(self, keys, name):
        value = keys.get((CLASSES + name).lower(), {}).get("")
        return value[1] if value else None

    def handler_keys(self, keys):
        """The handler key of each hooked type where the registration puts it: below the file
        class an extension names, else below the extension."""
        found = {}
        for kind in TYPES:
            owner = kind
            if kind.startswith("."):
                owner = self.classes_default(keys, kind) or kind
            found[kind] = (CLASSES + owner + "\\shellex\\ContextMenuHandlers\\" + CLSID).lower()
        return found

    def run(self, name, args, timeout=120):
        """Runs a Windows program to its end; its exit status."""
        with open(self.s.path(f"{name}.log"), "wb") as log:
            try:
                return subprocess.run([WINE] + args, env=self.s._env(), cwd=self.s.work,
                                      stdout=log, stderr=subprocess.STDOUT,
                                      stdin=subprocess.DEVNULL, timeout=timeout).returncode
            except subprocess.TimeoutExpired:
                raise E2eError(f"{name} did not end within {timeout} s (see {name}.log)")

    def run_line(self, name, program, arguments, timeout=120):
        """Runs a program with a command line written out as it stands: the setup's "/D=" and
        the uninstaller's "_?=" must come unquoted, spaces and all."""
        batch = self.s.path(f"{name}.bat")
        with open(batch, "w", encoding="ascii", newline="\r\n") as f:
            f.write(f'@"{program}" {arguments}\nexit /b %ERRORLEVEL%\n')
        return self.run(name, ["cmd", "/c", self.s.winpath(batch)], timeout)

    def installed_files(self, folder):
        root = self.file(folder)
        found = set()
        for here, _, files in os.walk(root):
            for name in files:
                found.add(os.path.relpath(os.path.join(here, name), root).replace(os.sep, "/"))
        return found


def packaged_files():
    with zipfile.ZipFile(ZIP) as z:
        names = [n.split("/", 1)[1] for n in z.namelist() if not n.endswith("/")]
    return set(names)


def expect_installed(m, folder, registered=True):
    expect_equal(m.installed_files(folder), packaged_files() | {"Uninstall.exe"},
                 f"the files below {folder}")
    expect_equal(os.path.isfile(m.file(
        r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Tagwright.lnk")), True,
        "the Start menu shortcut")
    keys = m.machine_keys()
    entry = keys.get(UNINSTALL_KEY.lower())
    if entry is None:
        raise E2eError("no uninstall entry")
    expect_equal({n: entry.get(n.lower(), (None, None))[1] for n in
                  ["DisplayName", "DisplayVersion", "Publisher", "DisplayIcon", "UninstallString",
                   "InstallLocation"]},
                 {"DisplayName": "Tagwright", "DisplayVersion": VERSION, "Publisher": "Corvell",
                  "DisplayIcon": folder + r"\Tagwright.exe,0",
                  "UninstallString": f'"{folder}\\Uninstall.exe"', "InstallLocation": folder},
                 "the uninstall entry")
    size = entry.get("estimatedsize", (None, 0))
    expect_equal(size[0] == "REG_DWORD" and size[1] > 1000, True,
                 f"the installed size in KB ({size})")
    if not registered:
        expect_equal([k for k in keys if CLSID.lower() in k], [], "class keys")
        return keys
    server = keys.get((CLASSES + "CLSID\\" + CLSID + "\\InprocServer32").lower(), {})
    expect_equal((m.classes_default(keys, "CLSID\\" + CLSID),
                  server.get("", (None, None))[1], server.get("threadingmodel", (None, None))[1]),
                 ("Tagwright.FileContextMenuExt class", folder + r"\Menuhook.dll", "Apartment"),
                 "the COM class")
    return keys


def expect_handlers(m, keys, present):
    for kind, key in m.handler_keys(keys).items():
        value = keys.get(key, {}).get("")
        expect_equal(value[1] if value else None,
                     "Tagwright.FileContextMenuExt" if present else None,
                     f"the handler of {kind} ({key})")


def expect_removed(m, folder):
    # The uninstaller goes on in a copy of itself after it has ended.
    m.s.wait_wine_idle()
    expect_equal(os.path.exists(m.file(folder)), False, f"{folder} after the uninstall")
    expect_equal(os.path.exists(m.file(
        r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Tagwright.lnk")), False,
        "the shortcut after the uninstall")
    keys = m.machine_keys()
    left = sorted(k for k in keys if CLSID.lower() in k or k == UNINSTALL_KEY.lower())
    expect_equal(left, [], "keys of the program after the uninstall")
    user_left = sorted(k for k in m.user_keys() if CLSID.lower() in k)
    expect_equal(user_left, [], "the user's class keys after the uninstall")


def settings_of(m):
    return {k: v for k, v in m.user_keys().items()
            if k.startswith("software\\corvell\\tagwright")}


def test():
    if not SETUP or not ZIP or not VERSION:
        raise E2eError("TW_E2E_SETUP, TW_E2E_ZIP or TW_E2E_VERSION missing")
    with WineSession("setup") as s:
        m = Machine(s)
        setup = s.winpath(SETUP)
        expect_equal([k for k in m.machine_keys() if CLSID.lower() in k], [],
                     "class keys in the fresh prefix")

        # Installed as an administrator deploys it.
        expect_equal(m.run("setup1", [setup, "/S"]), 0, "the silent setup's status")
        keys = expect_installed(m, DEFAULT_DIR)
        expect_handlers(m, keys, True)

        # Explorer's part: the registered handler starts the installed program with the files.
        files = s.make_files("music", [dict(title="B"), dict(title="A")],
                             names=["b.mp3", "a.mp3"])
        invoker = s.invoke_menuhook(["--registered"] + [s.winpath(f) for f in files])
        main = s.wait_window("Tagwright")
        wait_for(lambda: invoker.poll() is not None, "the invoker to end")
        expect_equal(invoker.returncode, 0, "the invoker's status (see invoker.log)")
        with open(s.path("invoker.log"), encoding="utf-8", errors="replace") as f:
            expect_equal(f"library: {DEFAULT_DIR}\\Menuhook.dll" in f.read(), True,
                         "the installed library created through COM (see invoker.log)")

        def rows():
            names = sorted(n.split("/item:", 1)[1] for n in s.controls(main)
                           if n.startswith("FileView/item:"))
            return names if names == ["a.mp3", "b.mp3"] else None

        wait_for(rows, "the two files in the installed program's list")

        # While it runs: neither the uninstaller nor a new setup changes anything.
        before = m.installed_files(DEFAULT_DIR)
        uninstaller = DEFAULT_DIR + r"\Uninstall.exe"
        # In its own folder, so that it ends when it is done and its status is its own.
        expect_equal(m.run_line("uninstall-running", uninstaller, "/S _?=" + DEFAULT_DIR),
                     REFUSED, "the uninstaller's status while the program runs")
        expect_equal(m.run("setup-running", [setup, "/S"]), REFUSED,
                     "the setup's status while the program runs")
        expect_equal(m.installed_files(DEFAULT_DIR), before, "the files after the refusals")
        s.activate(main)
        s.key("alt+F4")
        s.wait_closed(main)
        keys = expect_installed(m, DEFAULT_DIR)
        expect_handlers(m, keys, True)
        settings = settings_of(m)
        if not any(k.endswith("\\2.5\\settings") for k in settings):
            raise E2eError(f"no settings written at the program's end: {sorted(settings)}")

        # An upgrade over an older version with the context menu turned off.
        program = DEFAULT_DIR + r"\Tagwright.exe"
        expect_equal(m.run("disable", [program, "-DisableShellIntegration"]), 0,
                     "the status of -DisableShellIntegration")
        expect_equal(m.run("older", ["reg", "add", "HKLM\\" + UNINSTALL_KEY, "/v",
                                     "DisplayVersion", "/d", "2.4.0", "/f"]), 0,
                     "making the installed version an older one")
        expect_equal(m.run("setup2", [setup, "/S"]), 0, "the upgrade's status")
        keys = expect_installed(m, DEFAULT_DIR)
        expect_handlers(m, keys, False)
        expect_equal(settings_of(m), settings, "the settings after the upgrade")

        # Uninstalled; the settings stay.
        expect_equal(m.run("uninstall", [uninstaller, "/S"]), 0, "the uninstaller's status")
        expect_removed(m, DEFAULT_DIR)
        expect_equal(os.path.exists(m.file(r"C:\Program Files\Corvell")), False,
                     "the maker's folder after the uninstall")
        expect_equal(settings_of(m), settings, "the settings after the uninstall")

        # Into a folder of the user's choice, upgraded with the menu on, then uninstalled with
        # the settings.
        expect_equal(m.run_line("setup3", setup, "/S /D=" + OTHER_DIR), 0,
                     "the status of the setup into another folder")
        expect_installed(m, OTHER_DIR)
        expect_equal(m.run("setup4", [setup, "/S"]), 0, "the status of the upgrade there")
        keys = expect_installed(m, OTHER_DIR)
        expect_handlers(m, keys, True)
        expect_equal(m.run("uninstall2", [OTHER_DIR + r"\Uninstall.exe", "/S",
                                          "/REMOVESETTINGS"]), 0,
                     "the status of the uninstall with the settings")
        expect_removed(m, OTHER_DIR)
        expect_equal(os.path.isdir(m.file(r"C:\Music Tools")), True,
                     "the user's own folder above the program's")
        expect_equal(settings_of(m), {}, "the settings after an uninstall that removes them")

        # A folder so deep that the program cannot tell its own path whole: the files are
        # installed, the failed registration is reported by the status, and nothing of it written.
        deep = "C:\\" + "\\".join(["a" * 60] * 4)
        expect_equal(m.run_line("setup-deep", setup, "/S /D=" + deep), 3,
                     "the status of a setup whose registration failed")
        keys = expect_installed(m, deep, registered=False)
        expect_handlers(m, keys, False)


wine_harness.run(test)
