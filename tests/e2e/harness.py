"""Drives the real Tagwright program as a person does, for the end-to-end tests.

Each test is a script that opens a Session: its own virtual display (Xvfb), a window manager
(openbox), and the program started with a private home, settings and runtime folder, so tests
share nothing and run in parallel. Input is real X input (xdotool): keys, typing and mouse
clicks. Controls are found through the program's geometry dump (TAGWRIGHT_E2E_GEOMETRY), which
names each control by its object name (the dialog's control ids, "1010" for Title, "1" for OK)
with its place in the window. Files are made and read back with mutagen and a plain ID3v1
reader, independently of the program's own tag library.

    with Session("multi_title") as s:        # the name of its work folder: unique per test
        files = s.make_files("music", [dict(title="A"), dict(title="B")])
        main = s.start([s.path("music")])     # returns once the files are listed
        s.activate(main)                      # keys go to the window with the focus
        s.key("ctrl+a", "Return")
        tags = s.wait_window("Tags")
        s.activate(tags)
        s.click(tags, "1010")
        s.type("New title")
        s.click(tags, "1")
        s.wait_closed(tags)
        s.quit()                              # Alt+F4, and the exit status must be 0
        expect_equal(read_id3v1(files[0])["title"], "New title", "the first file's title")

Wait for what input causes (a window, a closed window, a file's contents) with the wait_*
helpers or wait_for; never sleep. Menus: s.wait_menu(time_before_the_click) gives the pop-up,
whose entries are controls named "action:<text>". A test that needs the list in a given state
uses keys that give it from any state (End, Home selects the first row; Home alone does not
when the first row is current already).

A failure raises E2eError (an AssertionError) whose text says what was expected and what was
found; the session then saves a picture of the screen (failure.png, or failure.xwd when it
cannot be converted), the window tree (failure-windows.txt) and the program's output
(program.log) in its work folder, which is build/tests/e2e/work/<name>, and ends every process
it started.

Environment (set by ctest): TW_E2E_PROGRAM, the program to run; TW_E2E_WORK, the folder for
the sessions' work folders.
"""

import contextlib
import ctypes
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from mutagen import id3

PROGRAM = os.environ.get("TW_E2E_PROGRAM", "")
WORK_ROOT = os.environ.get("TW_E2E_WORK", os.path.join(tempfile.gettempdir(), "tw-e2e"))

# Generous: the machine may be busy with builds. Waits end as soon as the condition holds.
TIMEOUT = float(os.environ.get("TW_E2E_TIMEOUT", "30"))
SCREEN = "1280x1024x24"


class E2eError(AssertionError):
    pass


def expect_equal(found, expected, what):
    if found != expected:
        raise E2eError(f"{what}: expected {expected!r}, found {found!r}")


def wait_for(condition, what, timeout=TIMEOUT, interval=0.05):
    """Polls condition() until it returns something true, and returns that; raises E2eError
    naming what was awaited when the time runs out."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise E2eError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


def _die_with_parent():
    # A test killed by ctest's timeout takes its display and program with it.
    libc = ctypes.CDLL("libc.so.6", use_errno=True)
    libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


# --- MP3 files ---

# One MPEG-1 Layer III frame of silence: 128 kbit/s, 44100 Hz, joint stereo, 417 bytes.
_AUDIO_FRAME = b"\xff\xfb\x90\x40" + bytes(413)

def write_mp3(path, title=None, artist=None, album=None, year=None, track=None, genre=None,
              comment=None, v2_version=3, v1=True, frames=None, audio_frames=8):
    """Writes an MP3 file of silence with an ID3v2 tag (v2_version 3 or 4; None: no ID3v2 tag)
    holding the given fields, and with v1 an ID3v1 tag made by mutagen from the same fields.
    frames: further mutagen frames for the ID3v2 tag."""
    with open(path, "wb") as out:
        out.write(_AUDIO_FRAME * audio_frames)
    tags = id3.ID3()
    enc = 3 if v2_version == 4 else 1
    for cls, value in ((id3.TIT2, title), (id3.TPE1, artist), (id3.TALB, album),
                       (id3.TDRC, year), (id3.TRCK, track), (id3.TCON, genre)):
        if value is not None:
            tags.add(cls(encoding=enc, text=[str(value)]))
    if comment is not None:
        tags.add(id3.COMM(encoding=enc, lang="eng", desc="", text=[comment]))
    for frame in frames or []:
        tags.add(frame)
    if v2_version is None:
        # mutagen writes ID3v1 from ID3v2 frames only: write both, then drop the ID3v2 tag.
        tags.save(path, v1=2 if v1 else 0, v2_version=3)
        id3.delete(path, delete_v1=False, delete_v2=True)
    else:
        tags.save(path, v1=2 if v1 else 0, v2_version=v2_version)
    return path


def read_id3v1(path):
    """The ID3v1 tag of the file as a dict (title, artist, album, year, comment: texts up to
    their first zero byte, Windows-1252; track: the ID3v1.1 number or None; genre: the byte),
    or None when the file has none."""
    with open(path, "rb") as f:
        f.seek(0, os.SEEK_END)
        if f.tell() < 128:
            return None
        f.seek(-128, os.SEEK_END)
        block = f.read(128)
    if block[:3] != b"TAG":
        return None

    def text(raw):
        return raw.split(b"\0", 1)[0].decode("cp1252", errors="replace")

    comment = block[97:127]
    track = None
    if comment[28] == 0 and comment[29] != 0:
        track = comment[29]
        comment = comment[:28]
    return {"title": text(block[3:33]), "artist": text(block[33:63]),
            "album": text(block[63:93]), "year": text(block[93:97]), "comment": text(comment),
            "track": track, "genre": block[127]}


def read_id3v2(path):
    """The ID3v2 frames mutagen reads (without merging ID3v1), as a dict of frame key to its
    text: "/"-joined texts for text frames, "lang:desc:text" for comments, repr otherwise.
    None when the file has no ID3v2 tag."""
    try:
        tags = id3.ID3(path, load_v1=False)
    except id3.ID3NoHeaderError:
        return None
    result = {}
    for key, frame in sorted(tags.items()):
        if isinstance(frame, id3.COMM):
            result[key] = f"{frame.lang}:{frame.desc}:{'/'.join(frame.text)}"
        elif isinstance(frame, id3.TextFrame):
            result[key] = "/".join(str(t) for t in frame.text)
        else:
            result[key] = repr(frame)
    return result


def read_tags(path):
    """Both tags of a file: {"v1": read_id3v1, "v2": read_id3v2}."""
    return {"v1": read_id3v1(path), "v2": read_id3v2(path)}


# --- Screenshots ---

def xwd_to_png(xwd_path, png_path):
    """Converts a 24/32-bit TrueColor window dump to PNG; False for any other layout."""
    with open(xwd_path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, _, pixmap_format, _, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask, ncolors = fields[14], fields[15], fields[16], fields[19]
    # Depth 24 is stored in 3 or 4 bytes a pixel, whatever bits_per_pixel says.
    step = bytes_per_line // width if width else 0
    if (pixmap_format != 2 or bits_per_pixel not in (24, 32) or step not in (3, 4) or
            (red_mask, green_mask, blue_mask) != (0xFF0000, 0xFF00, 0xFF)):
        return False
    # Little-endian pixels lie in memory as blue, green, red (pad).
    r, g, b = (2, 1, 0) if byte_order == 0 else (step - 3, step - 2, step - 1)
    pixels = data[header_size + 12 * ncolors:]
    raw = bytearray()
    for y in range(height):
        row = pixels[y * bytes_per_line:y * bytes_per_line + step * width]
        rgb = bytearray(3 * width)
        rgb[0::3], rgb[1::3], rgb[2::3] = row[r::step], row[g::step], row[b::step]
        raw += b"\0" + rgb

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(png_path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b""))
    return True


# --- The session ---

class Window:
    """A top-level window of the program: its X id and title."""

    def __init__(self, wid, title):
        self.id = wid
        self.title = title

    def __repr__(self):
        return f"window {self.id} {self.title!r}"


class Control:
    def __init__(self, name, cls, x, y, w, h, enabled):
        self.name, self.cls = name, cls
        self.x, self.y, self.w, self.h = x, y, w, h
        self.enabled = enabled


class Session:
    def __init__(self, name):
        self.name = name
        self.work = os.path.join(WORK_ROOT, name)
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        self.home = self.path("home")
        self.geometry = self.path("geometry")
        # A short path: the program's socket lives in it.
        self.runtime = tempfile.mkdtemp(prefix="tw-e2e-")
        for folder in (self.home, self.path("home/.config"), self.path("home/.local/share"),
                       self.path("home/.cache"), self.geometry):
            os.makedirs(folder, exist_ok=True)
        self.display = None
        self.processes = []  # (name, Popen), ended in reverse order
        self.program = None
        self.main = None

    def path(self, relative):
        return os.path.join(self.work, relative)

    # --- Start and end ---

    def __enter__(self):
        try:
            self._start_display()
        except BaseException:
            self._stop_all()
            raise
        return self

    def __exit__(self, exc_type, exc, tb):
        if exc_type is not None:
            self._report_failure()
        self._stop_all()
        return False

    def _env(self, **extra):
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SESSION_MANAGER")}
        env.update(DISPLAY=self.display or "", HOME=self.home,
                   XDG_CONFIG_HOME=self.path("home/.config"),
                   XDG_DATA_HOME=self.path("home/.local/share"),
                   XDG_CACHE_HOME=self.path("home/.cache"), XDG_RUNTIME_DIR=self.runtime,
                   LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.update(extra)
        return env

    def _spawn(self, name, args, **extra_env):
        log = open(self.path(f"{name}.log"), "wb")
        proc = subprocess.Popen(args, env=self._env(**extra_env), cwd=self.work, stdout=log,
                                stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                preexec_fn=_die_with_parent)
        log.close()
        self.processes.append((name, proc))
        return proc

    def _start_display(self):
        read_fd, write_fd = os.pipe()
        log = open(self.path("Xvfb.log"), "wb")
        proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", SCREEN, "-nolisten", "tcp",
             "-noreset"], pass_fds=[write_fd], stdout=log, stderr=subprocess.STDOUT,
            stdin=subprocess.DEVNULL, preexec_fn=_die_with_parent)
        log.close()
        os.close(write_fd)
        self.processes.append(("Xvfb", proc))
        number = b""
        deadline = time.monotonic() + TIMEOUT
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or proc.poll() is not None:
                os.close(read_fd)
                raise E2eError("Xvfb did not start (see Xvfb.log)")
            ready, _, _ = select.select([read_fd], [], [], left)
            if ready:
                piece = os.read(read_fd, 16)
                if not piece:
                    break
                number += piece
        os.close(read_fd)
        self.display = ":" + number.decode().strip()
        self._spawn("openbox", ["openbox", "--sm-disable"])
        wait_for(lambda: "window id #" in self._run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False),
            "the window manager to run")

    def start(self, args, settings=None, **env):
        """Starts the program with the arguments (paths) and returns its main window, once it
        is shown with its controls laid out. settings: {"Section/Key": value} written to the
        program's settings file first; env: further environment variables."""
        if settings:
            self.write_settings(settings)
        self.program = self._spawn("program", [PROGRAM] + list(args),
                                   TAGWRIGHT_E2E_GEOMETRY=self.geometry, **env)
        self.main = self.wait_window("Tagwright")
        self.controls(self.main)
        return self.main

    def start_later(self, args):
        """Starts the program once more, as a later start that hands its arguments to the
        running one; returns its process (ended by the session like the others)."""
        count = sum(1 for name, _ in self.processes if name.startswith("later"))
        return self._spawn(f"later{count + 1}", [PROGRAM] + list(args))

    def settings_file(self):
        return self.path("home/.config/Corvell/Tagwright/2.5.conf")

    def write_settings(self, settings):
        folder = self.path("home/.config/Corvell/Tagwright")
        os.makedirs(folder, exist_ok=True)
        sections = {}
        for key, value in settings.items():
            section, name = key.split("/", 1)
            sections.setdefault(section, []).append(f"{name}={value}")
        with open(os.path.join(folder, "2.5.conf"), "w") as f:
            for section, lines in sections.items():
                f.write(f"[{section}]\n" + "\n".join(lines) + "\n")

    def quit(self):
        """Closes the main window as a user does (Alt+F4 through the window manager) and waits
        for the program to end with status 0. The keys are given again while the program
        runs: a program still busy after a command does not take input."""
        deadline = time.monotonic() + TIMEOUT
        while self.program.poll() is None and time.monotonic() < deadline:
            if self.is_viewable(self.main):
                self.activate(self.main)
                self.key("alt+F4")
            with contextlib.suppress(E2eError):
                self.wait_exit(timeout=3)
        status = self.wait_exit(timeout=1)
        expect_equal(status, 0, "the program's exit status")

    def wait_exit(self, timeout=TIMEOUT):
        proc = self.program
        wait_for(lambda: proc.poll() is not None, "the program to end", timeout)
        return proc.returncode

    def _stop_all(self):
        for name, proc in reversed(self.processes):
            if proc.poll() is None:
                # The program ends as after a close; the rest at once.
                proc.send_signal(signal.SIGTERM)
                try:
                    proc.wait(timeout=10 if proc is self.program else 5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        self.processes = []
        shutil.rmtree(self.runtime, ignore_errors=True)

    def _report_failure(self):
        if self.display:
            with contextlib.suppress(Exception):
                with open(self.path("failure-windows.txt"), "w") as f:
                    f.write(self._run(["xwininfo", "-root", "-tree"], check=False))
                    if self.program:
                        out = self._run(["xdotool", "search", "--pid", str(self.program.pid)],
                                        check=False)
                        for wid in out.split():
                            f.write(self._run(["xwininfo", "-id", wid], check=False))
                            f.write(self._run(["xprop", "-id", wid], check=False))
            xwd = self.path("failure.xwd")
            try:
                self._run(["xwd", "-root", "-silent", "-out", xwd], timeout=20)
                if xwd_to_png(xwd, self.path("failure.png")):
                    os.remove(xwd)
                    print(f"Screen at the failure: {self.path('failure.png')}", file=sys.stderr)
                else:
                    print(f"Screen at the failure: {xwd}", file=sys.stderr)
            except Exception as error:  # the report must not hide the failure itself
                print(f"No screenshot: {error}", file=sys.stderr)
        log = self.path("program.log")
        if os.path.exists(log):
            with open(log, "rb") as f:
                tail = f.read()[-4000:].decode(errors="replace")
            if tail.strip():
                print(f"--- program output (end of {log}) ---\n{tail}", file=sys.stderr)

    # --- X ---

    def _run(self, args, check=True, timeout=TIMEOUT):
        result = subprocess.run(args, env=self._env(), capture_output=True, text=True,
                                timeout=timeout)
        if check and result.returncode != 0:
            raise E2eError(f"{' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout

    def xdotool(self, *args):
        return self._run(["xdotool"] + [str(a) for a in args])

    def find_windows(self, title):
        """The program's visible windows whose title is exactly title."""
        if self.program is None:
            return []
        out = self._run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                         str(self.program.pid), "--name", f"^{re.escape(title)}$"], check=False)
        return [Window(int(line), title) for line in out.split()]

    def wait_window(self, title, timeout=TIMEOUT):
        """Waits for a visible window of the program with that title; the newest when several."""

        def found():
            if self.program.poll() is not None:
                raise E2eError(f"the program ended (status {self.program.returncode}) while "
                               f"waiting for the window {title!r}")
            windows = self.find_windows(title)
            return windows[-1] if windows else None

        return wait_for(found, f"a window titled {title!r}", timeout)

    def wait_closed(self, window, timeout=TIMEOUT):
        wait_for(lambda: not self.is_viewable(window), f"{window} to close", timeout)

    def is_viewable(self, window):
        out = self._run(["xwininfo", "-id", str(window.id)], check=False)
        return "IsViewable" in out

    def focused_window(self):
        out = self._run(["xdotool", "getwindowfocus"], check=False).strip()
        return int(out) if out.isdigit() else None

    def activate(self, window):
        """Makes the window active and waits until it has the keyboard focus."""
        if self.focused_window() != window.id:
            self.xdotool("windowactivate", window.id)
        wait_for(lambda: self.focused_window() == window.id, f"{window} to have the focus")

    def controls(self, window, timeout=TIMEOUT):
        """The window's named controls from the program's geometry dump, by name."""
        path = os.path.join(self.geometry, f"{window.id}.txt")

        def read():
            if not os.path.exists(path):
                return None
            with open(path, encoding="utf-8") as f:
                lines = f.read().splitlines()
            result = {}
            for line in lines[1:]:
                name, cls, x, y, w, h, enabled = line.split("\t")
                result[name] = Control(name, cls, int(x), int(y), int(w), int(h),
                                       enabled == "1")
            return result

        return wait_for(read, f"the layout of {window}", timeout)

    def wait_menu(self, since, timeout=TIMEOUT):
        """Waits for a pop-up menu of the program shown after the time since (time.time()),
        and returns it as a window whose controls are its entries, "action:<text>" (mnemonic
        marks removed): s.click(menu, "action:Keep")."""

        def found():
            for name in os.listdir(self.geometry):
                path = os.path.join(self.geometry, name)
                if not name.endswith(".txt") or os.path.getmtime(path) < since:
                    continue
                with open(path, encoding="utf-8") as f:
                    if "\naction:" not in f.read():
                        continue
                window = Window(int(name[:-4]), "")
                if self.is_viewable(window):
                    return window
            return None

        return wait_for(found, "a menu to open", timeout)

    def control(self, window, name):
        controls = self.controls(window)
        if name not in controls:
            raise E2eError(f"{window} has no control {name!r}; it has {sorted(controls)}")
        return controls[name]

    # --- Input ---

    def key(self, *keys):
        """Presses the keys (xdotool names: "Return", "ctrl+a", "alt+t") one after the other, in
        the window that has the focus."""
        self.xdotool("key", "--clearmodifiers", "--delay", "40", *keys)

    def type(self, text):
        """Types the text into the window that has the focus."""
        self.xdotool("type", "--clearmodifiers", "--delay", "30", "--", text)

    def click(self, window, name, x=None, y=None):
        """Clicks the left button on the named control: at (x, y) inside it (negative values
        count from its right or bottom edge), at its centre by default."""
        c = self.control(window, name)
        if not c.enabled:
            raise E2eError(f"the control {name!r} of {window} is disabled")
        px = c.w // 2 if x is None else (x if x >= 0 else c.w + x)
        py = c.h // 2 if y is None else (y if y >= 0 else c.h + y)
        self.xdotool("mousemove", "--window", window.id, c.x + px, c.y + py, "click", "1")

    # --- Files ---

    def make_files(self, folder, tag_sets, names=None):
        """Writes one MP3 file per set of tags (the keyword arguments of write_mp3) into the work
        folder's subfolder, named "NN.mp3" in order unless names are given; returns the paths."""
        target = self.path(folder)
        os.makedirs(target, exist_ok=True)
        paths = []
        for i, tags in enumerate(tag_sets):
            name = names[i] if names else f"{i + 1:02d}.mp3"
            paths.append(write_mp3(os.path.join(target, name), **tags))
        return paths


def run(test):
    """Runs test(), a function without arguments, as the script's main: exit status 0 when it
    passes, 1 with its message when it fails."""
    if not PROGRAM or not os.access(PROGRAM, os.X_OK):
        print(f"No program to test: TW_E2E_PROGRAM={PROGRAM!r}", file=sys.stderr)
        sys.exit(1)
    try:
        test()
    except E2eError as error:
        print(f"FAILED: {error}", file=sys.stderr)
        sys.exit(1)
    print("passed")
