#!/usr/bin/python3
"""Ctrl+Shift+E exports every listed file with every field to a CSV file chosen in the save
dialog (".csv" added); the rows hold the values the files hold. Importing that table unedited
(Ctrl+Shift+M) changes nothing: OK stays disabled. With one title edited by Python's csv writer
(a comma and quotes) and a row naming a missing file, Import writes the title, the missing file
is told in the diagnostics, and Ctrl+Z gives back every file byte for byte."""

import csv
import os

import harness
from harness import Session, expect_equal, read_tags, wait_for

FIELDS = ["Path", "Title", "Artist", "Album", "Album Artist", "Track", "Year", "Genre", "Comment",
          "File Name"]


def choose_file(s, title, path):
    dialog = s.wait_window(title)
    s.activate(dialog)
    s.type(path)
    s.key("Return")
    s.wait_closed(dialog)


def open_import(s, main, table):
    s.activate(main)
    s.key("ctrl+shift+m")
    choose_file(s, "Open", table)
    dialog = s.wait_window("Import")
    return dialog, s.controls(dialog)


def test():
    with Session("list_export_import") as s:
        files = s.make_files("music", [
            dict(title="First", artist="Band", track="3/12", year="1999", genre="Rock"),
            dict(title="Second", album="Album", comment="Note, with comma"),
            dict(title="Third", v2_version=4)])
        before = [open(f, "rb").read() for f in files]
        main = s.start([s.path("music")])

        s.activate(main)
        s.key("ctrl+shift+e")
        choices = s.wait_window("Export")
        s.controls(choices)
        s.activate(choices)
        s.click(choices, "AllFiles", 8)
        s.click(choices, "EveryField", 8)
        s.key("Return")
        s.wait_closed(choices)
        choose_file(s, "Save As", s.path("list"))
        table = s.path("list.csv")
        wait_for(lambda: os.path.exists(table), "the table written")
        with open(table, encoding="utf-8-sig", newline="") as f:
            rows = list(csv.reader(f))
        expect_equal(rows[0], FIELDS, "the heading row")
        expect_equal(rows[1], [files[0], "First", "Band", "", "", "3/12", "1999", "Rock", "", "01"],
                     "the first file's row")
        expect_equal(rows[2][1:], ["Second", "", "Album", "", "", "", "", "Note, with comma", "02"],
                     "the second file's row")
        expect_equal([r[0] for r in rows[1:]], files, "the paths")

        # Unedited, the table is the files' state already.
        dialog, controls = open_import(s, main, table)
        expect_equal(controls["IDOK"].enabled, False, "OK with nothing to change")
        s.activate(dialog)
        s.key("Escape")
        s.wait_closed(dialog)
        expect_equal([open(f, "rb").read() for f in files], before, "the files after Escape")

        edited = s.path("edited.csv")
        rows[2][1] = 'Say "hi", then go'
        rows.append([s.path("music/missing.mp3"), "Gone"] + [""] * 8)
        with open(edited, "w", encoding="utf-8", newline="") as f:
            csv.writer(f).writerows(rows)
        dialog, controls = open_import(s, main, edited)
        expect_equal(controls["IDOK"].enabled, True, "OK with a title to change")
        s.activate(dialog)
        s.key("Return")
        s.wait_closed(dialog)
        diagnostics = s.wait_window("Diagnostic Messages")
        message = f"1048/item:'{s.path('music/missing.mp3')}' does not exist: its row was left out."
        if message not in s.controls(diagnostics):
            raise harness.E2eError(f"no {message!r} in {sorted(s.controls(diagnostics))}")
        s.activate(diagnostics)
        s.key("Return")
        s.wait_closed(diagnostics)

        tags = read_tags(files[1])
        expect_equal(tags["v2"]["TIT2"], 'Say "hi", then go', "the imported title")
        expect_equal(tags["v1"]["title"], 'Say "hi", then go', "the ID3v1 title")
        expect_equal(tags["v2"]["COMM::eng"], "eng::Note, with comma", "the comment kept")
        expect_equal([open(f, "rb").read() for i, f in enumerate(files) if i != 1],
                     [b for i, b in enumerate(before) if i != 1], "the other files")

        s.activate(main)
        s.key("ctrl+z")
        wait_for(lambda: [open(f, "rb").read() for f in files] == before,
                 "every file as it was before")
        s.quit()


harness.run(test)
