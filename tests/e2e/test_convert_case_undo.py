#!/usr/bin/python3
"""Ctrl+A, Ctrl+Shift+C: "Convert Case" in Title Case over the titles, with the file names
ticked; OK by Return. The titles read back with the kept words as written,
the files carry their new names; Ctrl+Z gives back every name and every byte."""

import os

import harness
from harness import Session, expect_equal, read_tags, wait_for


def test():
    with Session("convert_case_undo") as s:
        files = s.make_files("album", [dict(title="the long and winding road"),
                                       dict(title="mr. brightside (feat. dj jazzy)")],
                             names=["the road.mp3", "mr brightside.mp3"])
        before = {f: open(f, "rb").read() for f in files}
        main = s.start([s.path("album")])
        s.activate(main)
        s.key("ctrl+a", "ctrl+shift+c")
        dialog = s.wait_window("Convert Case")
        s.controls(dialog)
        s.activate(dialog)
        s.click(dialog, "FieldFileName", 8)
        s.key("Return")
        s.wait_closed(dialog)

        renamed = [s.path("album/The Road.mp3"), s.path("album/Mr Brightside.mp3")]
        wait_for(lambda: all(os.path.exists(f) for f in renamed), "the files renamed")
        expect_equal([read_tags(f)["v2"]["TIT2"] for f in renamed],
                     ["The Long And Winding Road", "Mr. Brightside (feat. DJ Jazzy)"],
                     "the titles in Title Case")
        expect_equal([read_tags(f)["v1"]["title"] for f in renamed],
                     ["The Long And Winding Road", "Mr. Brightside (feat. DJ Jazzy"],
                     "the ID3v1 titles (30 characters)")

        s.activate(main)
        s.key("ctrl+z")
        wait_for(lambda: all(os.path.exists(f) and open(f, "rb").read() == data
                             for f, data in before.items()), "every file as it was")
        expect_equal(sorted(os.listdir(s.path("album"))), ["mr brightside.mp3", "the road.mp3"],
                     "the names after Undo")
        s.quit()


harness.run(test)
