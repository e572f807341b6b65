#!/usr/bin/python3
"""tagwright-cli.exe under Wine with names and texts outside the ANSI code page: with the
program's settings in the registry asking for ID3v2.4, `set title=...` on "Ünïcode\\Ωμέγα – 東京.mp3"
writes that title into an ID3v2.4 tag (read back with mutagen); `show --json` given the path on
standard input names the file exactly and shows the title; a missing file fails with status 1 and
its name on standard error."""

import json
import os
import subprocess

import wine_harness
from harness import E2eError, expect_equal, read_id3v2
from mutagen import id3
from wine_harness import SETTINGS_KEY, WINE, WineSession

CLI = os.environ.get("TW_E2E_CLI", "")
NAME = "Ωμέγα – 東京.mp3"
TITLE = "Νύχτα στο 東京 — ünï"


def run_cli(s, name, args, stdin_bytes=b""):
    """Runs tagwright-cli.exe to its end; (status, standard output, standard error) as bytes.
    The output goes through files: Wine's own processes may keep a pipe open after the program ends."""
    stdin_path = s.path(f"{name}.in")
    with open(stdin_path, "wb") as f:
        f.write(stdin_bytes)
    with open(stdin_path, "rb") as stdin, open(s.path(f"{name}.out"), "wb") as out, \
            open(s.path(f"{name}.err"), "wb") as err:
        try:
            status = subprocess.run([WINE, CLI] + args, env=s._env(), cwd=s.work, stdin=stdin,
                                    stdout=out, stderr=err, timeout=120).returncode
        except subprocess.TimeoutExpired:
            raise E2eError(f"tagwright-cli {args[0]} did not end (see {name}.err)")
    with open(s.path(f"{name}.out"), "rb") as out, open(s.path(f"{name}.err"), "rb") as err:
        return status, out.read(), err.read()


def test():
    if not CLI:
        raise E2eError("TW_E2E_CLI missing")
    with WineSession("cli_unicode_names") as s:
        path = s.make_files("Ünïcode", [dict(title="Old", artist="Band")], names=[NAME])[0]
        winpath = s.winpath(path)
        # What the program's Options store for "Version 2.4".
        with open(s.path("reg.log"), "wb") as log:
            expect_equal(subprocess.run(
                [WINE, "reg", "add", "HKCU\\" + SETTINGS_KEY, "/v", "ID3v2_WriteVersion", "/t",
                 "REG_DWORD", "/d", "4", "/f"], env=s._env(), cwd=s.work, stdout=log,
                stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, timeout=120).returncode, 0,
                "the status of reg add (see reg.log)")

        status, _, err = run_cli(s, "set", ["set", "title=" + TITLE, winpath])
        expect_equal(status, 0, f"the status of set ({err.decode('utf-8', 'replace')})")
        tags = id3.ID3(path)
        expect_equal((tags.version, read_id3v2(path).get("TIT2"), read_id3v2(path).get("TPE1")),
                     ((2, 4, 0), TITLE, "Band"), "the tag set written")

        # The path as a script passes it: UTF-8 on standard input.
        status, out, err = run_cli(s, "show", ["show", "--json", "-"],
                                   (winpath + "\n").encode("utf-8"))
        expect_equal(status, 0, f"the status of show ({err.decode('utf-8', 'replace')})")
        try:
            record = json.loads(out.decode("utf-8"))
        except ValueError as error:
            raise E2eError(f"show --json printed no JSON ({error}): {out[:300]!r}")
        expect_equal(record.get("path"), winpath, "the file's exact name in show's JSON")
        frames = record.get("id3v2", {}).get("frames", [])
        expect_equal([f.get("values") for f in frames if f.get("id") == "TIT2"], [[TITLE]],
                     "the title in show's JSON")

        missing = s.winpath(s.path("Ünïcode/Ξ missing.mp3"))
        status, _, err = run_cli(s, "missing", ["show", "--json", missing])
        expect_equal(status, 1, "the status of show on a missing file")
        expect_equal(missing in err.decode("utf-8", "replace"), True,
                     f"the missing file named on standard error: {err!r}")


wine_harness.run(test)
