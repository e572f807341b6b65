#!/usr/bin/python3
"""The bulk commands of tagwright-cli on a folder, each read back with mutagen: from-name takes
the fields from the names, case and replace change the fields asked for, number counts in the
order given, an exported table edited in a spreadsheet's way comes back through import-csv,
convert makes ID3v2.4 tags, and remove takes the ID3v1 tag away and leaves ID3v2."""

import csv
import io
import os
import subprocess

import harness
from harness import expect_equal, read_tags, write_mp3

CLI = os.environ.get("TW_E2E_CLI", "")
WORK = os.path.join(harness.WORK_ROOT, "cli_bulk_commands")


def cli(*args):
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env.update(HOME=os.path.join(WORK, "home"), LANG="C.UTF-8", LC_ALL="C.UTF-8")
    result = subprocess.run([CLI, *args], capture_output=True, env=env, timeout=harness.TIMEOUT)
    expect_equal((result.returncode, result.stderr.decode()), (0, ""), f"tagwright-cli {args}")
    return result.stdout.decode("utf-8")


def v2(path, key):
    return read_tags(path)["v2"].get(key)


def test():
    subprocess.run(["rm", "-rf", WORK], check=True)
    album = os.path.join(WORK, "The Band", "first light")
    os.makedirs(album)
    os.makedirs(os.path.join(WORK, "home"))
    names = ["b - the river song.mp3", "a - morning in paris.mp3"]
    paths = [write_mp3(os.path.join(album, n), title="x", comment="live take") for n in names]

    cli("from-name", "<artist>/<album>/<skip> - <title>", *paths)
    expect_equal([(v2(p, "TPE1"), v2(p, "TALB"), v2(p, "TIT2")) for p in paths],
                 [("The Band", "first light", "the river song"),
                  ("The Band", "first light", "morning in paris")], "the fields from the names")

    cli("case", "--mode", "title", "--fields", "title,album", *paths)
    expect_equal([(v2(p, "TIT2"), v2(p, "TALB")) for p in paths],
                 [("The River Song", "First Light"), ("Morning In Paris", "First Light")],
                 "title case")

    cli("replace", "--find", "live take", "--with", "studio", "--fields", "comment", *paths)
    expect_equal([v2(p, "COMM::eng") for p in paths], ["eng::studio"] * 2, "the comments")

    # In the order given, not the folder's.
    cli("number", "--start", "1", "--total", paths[1], paths[0])
    expect_equal([v2(p, "TRCK") for p in paths], ["2/2", "1/2"], "the track numbers")

    table = os.path.join(WORK, "tags.csv")
    cli("export-csv", "-o", table, "-r", os.path.join(WORK, "The Band"))
    with open(table, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f))
    expect_equal(rows[0][:2], ["Path", "Title"], "the table's headings")
    for row in rows[1:]:
        row[1] = row[1].upper()
    out = io.StringIO()
    csv.writer(out, lineterminator="\r\n").writerows(rows)
    with open(table, "w", encoding="utf-8-sig", newline="") as f:
        f.write(out.getvalue())
    cli("import-csv", table, *paths)
    expect_equal([v2(p, "TIT2") for p in paths], ["THE RIVER SONG", "MORNING IN PARIS"],
                 "the titles imported")

    cli("convert", "--id3v2-version", "4", *paths)
    cli("remove", "--v1", paths[0])
    tags = read_tags(paths[0])
    expect_equal((tags["v1"], tags["v2"]["TIT2"]), (None, "THE RIVER SONG"),
                 "the tags after remove --v1")
    shown = cli("show", paths[0])
    if "ID3v2.4" not in shown:
        raise harness.E2eError(f"show tells the converted version: {shown!r}")


if not CLI or not os.access(CLI, os.X_OK):
    raise SystemExit(f"No program to test: TW_E2E_CLI={CLI!r}")
harness.run(test)
