#!/usr/bin/python3
"""tagwright-cli as a script uses it: paths from find -print0 through a pipe set two fields,
show --json over the folder gives one JSON object a line that agrees with mutagen, a rename
tried with --dry-run changes nothing and then renames, and a read-only file among the others
fails alone (exit 1, its path and reason on standard error, the file unchanged) while the
others are written. No progress line reaches a pipe."""

import json
import os
import subprocess

import harness
from harness import E2eError, expect_equal, read_tags, write_mp3

CLI = os.environ.get("TW_E2E_CLI", "")
WORK = os.path.join(harness.WORK_ROOT, "cli_script_pipeline")


def as_ordinary_user():
    # Root may write any file; a read-only file stops only an ordinary user.
    if os.geteuid() == 0:
        os.setgid(65534)
        os.setuid(65534)


def cli(*args, stdin=None, ordinary=False):
    # A home of its own: no settings of the machine's user count, and the save's private
    # folder belongs to whoever runs it.
    home = os.path.join(WORK, "home-ordinary" if ordinary else "home")
    os.makedirs(home, exist_ok=True)
    if ordinary and os.geteuid() == 0:
        os.chown(home, 65534, 65534)
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env.update(HOME=home, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    return subprocess.run([CLI, *args], input=stdin, capture_output=True, env=env,
                          timeout=harness.TIMEOUT,
                          preexec_fn=as_ordinary_user if ordinary else None)


def test():
    subprocess.run(["rm", "-rf", WORK], check=True)
    music = os.path.join(WORK, "music")
    os.makedirs(os.path.join(music, "Disc 2"))
    names = ["01 One.mp3", "02 Ünïcode – 東京.mp3", os.path.join("Disc 2", "03 Three.mp3")]
    paths = [write_mp3(os.path.join(music, n), title=f"Old {i}", artist="Before", track=i + 1)
             for i, n in enumerate(names)]
    with open(os.path.join(music, "cover.txt"), "w") as other:
        other.write("not audio")

    found = subprocess.run(["find", music, "-name", "*.mp3", "-print0"], capture_output=True,
                           check=True).stdout
    result = cli("set", "title=Neu Ωμέγα", "artist=Band", "-", "-0", stdin=found)
    expect_equal((result.returncode, result.stderr), (0, b""), "set through the pipe")
    for path in paths:
        tags = read_tags(path)
        expect_equal((tags["v2"]["TIT2"], tags["v2"]["TPE1"]), ("Neu Ωμέγα", "Band"),
                     f"the ID3v2 fields of {path}")
        expect_equal(tags["v1"]["artist"], "Band", f"the ID3v1 artist of {path}")

    result = cli("show", "--json", "-r", music)
    expect_equal(result.returncode, 0, "show's exit status")
    objects = [json.loads(line) for line in result.stdout.decode("utf-8").splitlines()]
    expect_equal(sorted(o["path"] for o in objects), sorted(paths), "the files shown")
    for o in objects:
        frames = {f["id"]: f for f in o["id3v2"]["frames"]}
        expect_equal(frames["TIT2"]["text"] if "text" in frames["TIT2"]
                     else frames["TIT2"]["values"][0], read_tags(o["path"])["v2"]["TIT2"],
                     f"the title shown for {o['path']}")

    before = sorted(os.listdir(music))
    result = cli("rename", "--dry-run", "<track> <artist>", "-r", music)
    expect_equal(result.returncode, 0, "the dry run's exit status")
    expect_equal(sorted(os.listdir(music)), before, "the folder after the dry run")
    if b"1 Band" not in result.stdout:
        raise E2eError(f"the dry run tells the new names: {result.stdout!r}")
    result = cli("rename", "<track> <artist>", os.path.join(music, "01 One.mp3"))
    expect_equal(result.returncode, 0, "the rename's exit status")
    renamed = os.path.join(music, "1 Band.mp3")
    expect_equal(os.path.exists(renamed), True, "the renamed file")
    paths[0] = renamed

    for folder in (music, os.path.join(music, "Disc 2")):
        os.chmod(folder, 0o777)
    for path in paths:
        os.chmod(path, 0o666)
    os.chmod(paths[1], 0o444)
    locked = open(paths[1], "rb").read()
    result = cli("set", "album=Later", *paths, os.path.join(music, "missing.mp3"), ordinary=True)
    expect_equal(result.returncode, 1, "the exit status with a read-only and a missing file")
    errors = result.stderr.decode("utf-8").splitlines()
    expect_equal(len(errors), 2, f"one line per failed file: {errors}")
    for failed, line in zip([paths[1], os.path.join(music, "missing.mp3")], errors):
        if not line.startswith(f"tagwright-cli: {failed}: "):
            raise E2eError(f"the failure names {failed}: {line!r}")
    expect_equal(open(paths[1], "rb").read() == locked, True, "the read-only file unchanged")
    for path in (paths[0], paths[2]):
        expect_equal(read_tags(path)["v2"]["TALB"], "Later", f"the album of {path}")

    result = cli("set", "nosuchfield=1", paths[0])
    expect_equal(result.returncode, 2, "an unknown field's exit status")


if not CLI or not os.access(CLI, os.X_OK):
    raise SystemExit(f"No program to test: TW_E2E_CLI={CLI!r}")
harness.run(test)
