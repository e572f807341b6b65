#!/usr/bin/python3
"""Ctrl+A, Ctrl+Shift+T: "Number Tracks" numbers the files in list order as "n/total"; with
the leading zero ticked and Return, each file's ID3v2 track reads "01/03" and
its ID3v1 track the number. Ctrl+Z then gives back every file byte for byte."""

import harness
from harness import Session, expect_equal, read_tags, wait_for


def test():
    with Session("number_tracks_undo") as s:
        files = s.make_files("album", [dict(title="A", track="9"), dict(title="B"),
                                       dict(title="C", v2_version=4)])
        before = [open(f, "rb").read() for f in files]
        main = s.start([s.path("album")])
        s.activate(main)
        s.key("ctrl+a", "ctrl+shift+t")
        dialog = s.wait_window("Number Tracks")
        s.controls(dialog)
        s.activate(dialog)
        # A click, not the mnemonic: a mnemonic ticks its box a moment later, after Return.
        s.click(dialog, "LeadingZero", 8)
        s.key("Return")
        s.wait_closed(dialog)

        def tracks():
            found = [read_tags(f) for f in files]
            return found if all(t["v2"] and t["v2"].get("TRCK") == f"{i + 1:02d}/03"
                                for i, t in enumerate(found)) else None

        found = wait_for(tracks, "the three files numbered")
        expect_equal([t["v1"]["track"] for t in found], [1, 2, 3], "the ID3v1 tracks")
        expect_equal([t["v2"]["TIT2"] for t in found], ["A", "B", "C"], "the titles kept")

        s.activate(main)
        s.key("ctrl+z")
        wait_for(lambda: [open(f, "rb").read() for f in files] == before,
                 "every file as it was before")
        s.quit()


harness.run(test)
