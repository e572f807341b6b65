"""Drives the real Tagwright.exe under Wine as a person does, for the Windows end-to-end tests.

WineSession is the Linux harness's Session (tests/e2e/harness.py: the display, the window
manager, keys, clicks, the geometry dump, the MP3 writers and readers) with what Wine needs:

- a Wine prefix of its own, a copy of the build tree's (made by wine-run.sh), so that tests
  share no registry and no running instance; Wine's large system files are hard links, the
  registry and the user's folders real copies. The session ends its programs by ending that
  prefix's Wine server.
- Windows paths for Linux folders: s.winpath("/x/y") is "Z:\\x\\y".
- windows found by title on the session's own display, and their controls through the geometry
  dump by title (the dump is named by the Windows handle, which X does not know): the newest
  dump of that title written after the input that opened the window.
- the registry as Wine stores it: s.registry() reads the prefix's user.reg once the Wine server
  has written it, giving {key: {value name: (type, value)}}.
- at a failure, besides the Linux harness's report, a picture of each window
  (failure-<X id>.png in the work folder).

    with WineSession("edit") as s:
        files = s.make_files("music", [dict(title="A")])
        main = s.start([s.winpath(s.path("music"))])
        ...
        s.quit()

Environment (set by ctest): TW_E2E_PROGRAM (Tagwright.exe), TW_E2E_INVOKER (MenuhookInvoker.exe),
TW_E2E_WORK, TW_E2E_PREFIX (the tree's prefix), TW_WINE_RUN (wine-run.sh, which makes it),
TW_WINE and TW_WINESERVER.
"""

import os
import re
import select
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import harness  # noqa: E402
from harness import E2eError, Session, Window, wait_for  # noqa: E402

WINE = os.environ.get("TW_WINE", "wine")
WINESERVER = os.environ.get("TW_WINESERVER", "wineserver")
BASE_PREFIX = os.environ.get("TW_E2E_PREFIX", "")
WINE_RUN = os.environ.get("TW_WINE_RUN", "")
INVOKER = os.environ.get("TW_E2E_INVOKER", "")

# The displays these tests may take; a number in use by anyone else is skipped.
DISPLAYS = range(140, 160)
SETTINGS_KEY = r"Software\Corvell\Tagwright\2.5\Settings"


def winpath(path):
    """The Windows name of a Linux path, through Wine's Z: drive."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def _prepare_base_prefix():
    """Makes the tree's prefix when no test or suite has yet: wine-run.sh creates it once,
    under a lock, for everyone."""
    if os.path.exists(os.path.join(BASE_PREFIX, ".ready")):
        return
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    subprocess.run([WINE_RUN, "cmd", "/c", "exit"], env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300, check=True)


def _copy_prefix(target):
    _prepare_base_prefix()
    shutil.rmtree(target, ignore_errors=True)
    subprocess.run(["cp", "-al", BASE_PREFIX, target], check=True)
    # What Wine writes goes into files of this copy alone.
    for name in os.listdir(target):
        if name.endswith(".reg"):
            os.remove(os.path.join(target, name))
            shutil.copy2(os.path.join(BASE_PREFIX, name), os.path.join(target, name))
    _drop_program_keys(os.path.join(target, "user.reg"))
    # Files Windows programs may rewrite in place (win.ini and the like).
    windows = os.path.join(target, "drive_c", "windows")
    for name in os.listdir(windows):
        path = os.path.join(windows, name)
        if os.path.isfile(path) and not os.path.islink(path):
            os.remove(path)
            shutil.copy2(os.path.join(BASE_PREFIX, "drive_c", "windows", name), path)
    users = os.path.join(target, "drive_c", "users")
    shutil.rmtree(users)
    shutil.copytree(os.path.join(BASE_PREFIX, "drive_c", "users"), users, symlinks=True)


def _drop_program_keys(path):
    """Removes the program's own keys from a Wine registry file: every test starts from a user
    who never ran it, whatever runs of the tree's prefix left."""
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        blocks = f.read().split("\n\n")
    kept = [b for b in blocks if not b.lower().startswith("[software\\\\corvell")]
    with open(path, "w", encoding="utf-8", errors="surrogateescape") as f:
        f.write("\n\n".join(kept))


# --- The registry file ---

def _unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        n = text[i + 1]
        if n == "x":
            digits = re.match(r"[0-9a-fA-F]{1,4}", text[i + 2:]).group(0)
            out.append(chr(int(digits, 16)))
            i += 2 + len(digits)
            continue
        out.append({"n": "\n", "r": "\r", "t": "\t", "0": "\0", "a": "\a", "b": "\b",
                    "e": "\x1b", "f": "\f", "v": "\v"}.get(n, n))
        i += 2
    return "".join(out)


def _value(text):
    """(type, value) of a value's text in a Wine registry file."""
    if text.startswith('"'):
        return "REG_SZ", _unescape(text[1:-1])
    if text.startswith("dword:"):
        return "REG_DWORD", int(text[6:], 16)
    match = re.match(r"(hex|str)(?:\(([0-9a-fA-F]+)\))?:(.*)$", text, re.S)
    if not match:
        raise E2eError(f"a registry value of unknown form: {text[:60]!r}")
    kind, number, data = match.groups()
    if kind == "str":
        types = {"2": "REG_EXPAND_SZ", "7": "REG_MULTI_SZ"}
        return types.get(number, f"str({number})"), _unescape(data.strip()[1:-1])
    raw = bytes(int(b, 16) for b in data.replace("\\", "").split(",") if b.strip())
    types = {None: "REG_BINARY", "0": "REG_NONE", "2": "REG_EXPAND_SZ", "4": "REG_DWORD",
             "7": "REG_MULTI_SZ", "b": "REG_QWORD"}
    return types.get(number, f"hex({number})"), raw


def read_registry_file(path):
    """The keys of a Wine registry file (user.reg: below HKEY_CURRENT_USER) as
    {key path with single backslashes: {value name ("" for the default): (type, value)}}."""
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    keys, current, pending = {}, None, ""
    for line in lines:
        line = pending + line.rstrip("\r")
        if line.endswith("\\") and not line.endswith("\\\\"):
            pending = line[:-1]
            continue
        pending = ""
        if line.startswith("["):
            name = line[1:line.rindex("]")]
            current = keys.setdefault(name.replace("\\\\", "\\"), {})
        elif current is not None and line.startswith(("\"", "@")):
            if line.startswith("@="):
                current[""] = _value(line[2:].strip())
            else:
                match = re.match(r'"((?:[^"\\]|\\.)*)"=(.*)$', line)
                if match:
                    current[_unescape(match.group(1))] = _value(match.group(2).strip())
    return keys


# --- The session ---

class WineSession(Session):
    def __init__(self, name):
        super().__init__(name)
        self.prefix = self.path("prefix")
        _copy_prefix(self.prefix)
        # The time of the last input: a window opened by it is dumped after it.
        self.last_input = time.time()
        self.watch_program = True

    winpath = staticmethod(winpath)

    def _env(self, **extra):
        env = super()._env(**extra)
        env.update(WINEPREFIX=self.prefix, WINEDEBUG="-all", TZ="UTC",
                   WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=")
        env.pop("WINESERVER", None)
        return env

    def _start_display(self):
        # The Linux harness lets Xvfb choose; here the numbers given to these tests.
        for number in DISPLAYS:
            if (os.path.exists(f"/tmp/.X{number}-lock") or
                    os.path.exists(f"/tmp/.X11-unix/X{number}")):
                continue
            read_fd, write_fd = os.pipe()
            log = open(self.path("Xvfb.log"), "ab")
            proc = subprocess.Popen(
                ["Xvfb", f":{number}", "-displayfd", str(write_fd), "-screen", "0",
                 harness.SCREEN, "-nolisten", "tcp", "-noreset"], pass_fds=[write_fd],
                stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                preexec_fn=harness._die_with_parent)
            log.close()
            os.close(write_fd)
            ready = b""
            deadline = time.monotonic() + harness.TIMEOUT
            while not ready.endswith(b"\n") and proc.poll() is None:
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_fd], [], [], left)[0]:
                    break
                piece = os.read(read_fd, 16)
                if not piece:
                    break
                ready += piece
            os.close(read_fd)
            if not ready.endswith(b"\n"):
                # Taken meanwhile by someone else: the next number.
                if proc.poll() is None:
                    proc.kill()
                proc.wait()
                continue
            self.processes.append(("Xvfb", proc))
            self.display = f":{number}"
            break
        else:
            raise E2eError(f"no free display among :{DISPLAYS[0]} to :{DISPLAYS[-1]}")
        self._spawn("openbox", ["openbox", "--sm-disable"])
        wait_for(lambda: "window id #" in self._run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False),
            "the window manager to run")

    def _stop_all(self):
        # Every Windows process of this prefix, also those the tests did not start themselves.
        subprocess.run([WINESERVER, "-k"], env=self._env(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)
        super()._stop_all()

    def _report_failure(self):
        super()._report_failure()
        # A picture of the whole screen shows Wine's dialogs black: each window on its own too.
        if not self.display:
            return
        out = self._run(["xdotool", "search", "--onlyvisible", "--name", "."], check=False)
        for wid in out.split():
            xwd = self.path(f"failure-{wid}.xwd")
            try:
                self._run(["xwd", "-id", wid, "-silent", "-out", xwd], timeout=20)
                if harness.xwd_to_png(xwd, self.path(f"failure-{wid}.png")):
                    os.remove(xwd)
            except Exception as error:  # the report must not hide the failure itself
                print(f"No picture of window {wid}: {error}", file=sys.stderr)

    # --- Programs ---

    def start(self, args, settings=None, **env):
        """Starts Tagwright.exe with the arguments (Windows texts) and returns its main window
        once it is shown with its controls laid out. env: further environment variables."""
        if settings:
            raise E2eError("settings live in the registry under Wine")
        self.last_input = time.time()
        self.program = self._spawn("program", [WINE, harness.PROGRAM] + list(args),
                                   TAGWRIGHT_E2E_GEOMETRY=winpath(self.geometry), **env)
        self.watch_program = True
        self.main = self.wait_window("Tagwright")
        self.controls(self.main)
        return self.main

    def start_later(self, args, **env):
        count = sum(1 for name, _ in self.processes if name.startswith("later"))
        return self._spawn(f"later{count + 1}", [WINE, harness.PROGRAM] + list(args),
                           TAGWRIGHT_E2E_GEOMETRY=winpath(self.geometry), **env)

    def invoke_menuhook(self, paths, **env):
        """Runs the invoker, which acts as Explorer with the paths selected (Windows texts), and
        returns its process; the program it starts is found by its windows only."""
        self.last_input = time.time()
        self.program = self._spawn("invoker", [WINE, INVOKER] + list(paths),
                                   TAGWRIGHT_E2E_GEOMETRY=winpath(self.geometry), **env)
        self.watch_program = False
        return self.program

    def wait_wine_idle(self, timeout=harness.TIMEOUT):
        """Waits until every Windows process of the prefix has ended and the Wine server has
        written the registry and stopped."""
        try:
            subprocess.run([WINESERVER, "-w"], env=self._env(), timeout=timeout,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            raise E2eError(f"Wine still busy after {timeout:.0f} s: a program did not end")

    def registry(self):
        """HKEY_CURRENT_USER as the prefix stores it, once Wine is idle."""
        self.wait_wine_idle()
        return read_registry_file(os.path.join(self.prefix, "user.reg"))

    # --- Windows ---

    def find_windows(self, title):
        # The display is this session's own: every window on it is the program's.
        out = self._run(["xdotool", "search", "--all", "--onlyvisible", "--name",
                         f"^{re.escape(title)}$"], check=False)
        return [Window(int(line), title) for line in out.split()]

    def wait_window(self, title, timeout=harness.TIMEOUT):
        since = self.last_input

        def found():
            if self.watch_program and self.program.poll() is not None:
                raise E2eError(f"the program ended (status {self.program.returncode}) while "
                               f"waiting for the window {title!r}")
            windows = self.find_windows(title)
            return windows[-1] if windows else None

        window = wait_for(found, f"a window titled {title!r}", timeout)
        window.since = since
        return window

    def _newest_dump(self, window):
        """The lines of the newest geometry dump of the window's title written since it was
        awaited, or None."""
        since = getattr(window, "since", 0)
        newest = None
        for name in os.listdir(self.geometry):
            path = os.path.join(self.geometry, name)
            if not name.endswith(".txt"):
                continue
            mtime = os.path.getmtime(path)
            if mtime < since or (newest and mtime <= newest[0]):
                continue
            with open(path, encoding="utf-8") as f:
                lines = f.read().splitlines()
            if lines and lines[0].split("\t")[1:2] == [window.title]:
                newest = (mtime, lines)
        return newest[1] if newest else None

    def controls(self, window, timeout=harness.TIMEOUT):
        def read():
            lines = self._newest_dump(window)
            if not lines:
                return None
            result = {}
            for line in lines[1:]:
                name, cls, x, y, w, h, enabled = line.split("\t")
                result[name] = harness.Control(name, cls, int(x), int(y), int(w), int(h),
                                               enabled == "1")
            return result

        return wait_for(read, f"the layout of {window}", timeout)

    def layout_size(self, window):
        """The window's width and height as the program last laid it out (None before)."""
        lines = self._newest_dump(window)
        return tuple(int(n) for n in lines[0].split("\t")[2:4]) if lines else None

    def wait_menu(self, since, timeout=harness.TIMEOUT):
        raise E2eError("menus are opened by keys here")

    # --- Input: what it opens comes after it ---

    def key(self, *keys):
        self.last_input = time.time()
        super().key(*keys)

    def type(self, text):
        self.last_input = time.time()
        super().type(text)

    def click(self, window, name, x=None, y=None):
        self.last_input = time.time()
        super().click(window, name, x, y)


def run(test):
    """Runs test() as the script's main, as harness.run does."""
    if not INVOKER or not BASE_PREFIX or not WINE_RUN:
        print("No Wine set-up: TW_E2E_INVOKER, TW_E2E_PREFIX or TW_WINE_RUN missing",
              file=sys.stderr)
        sys.exit(1)
    harness.run(test)
