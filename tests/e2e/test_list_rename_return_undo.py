#!/usr/bin/python3
"""F2 on the first file, a new name typed, Return: the file is renamed on disk, its row stays
under the new name (its properties open on it) and no "Tags" dialog opens; Ctrl+Z gives the
file and its row the old name back."""

import os

import harness
from harness import Session, expect_equal, wait_for


def check_properties(s, main, name):
    """Alt+Enter opens the properties of the selected file: they must be those of name (and no
    "Tags" dialog open); Escape closes them."""
    s.activate(main)
    s.key("alt+Return")
    window = s.wait_window(f"{name} Properties")
    expect_equal(s.find_windows("Tags"), [], "the Tags windows")
    s.activate(window)
    s.key("Escape")
    s.wait_closed(window)


def test():
    with Session("list_rename_return_undo") as s:
        files = s.make_files("music", [dict(title="A"), dict(title="B")])
        renamed = s.path("music/Renamed.mp3")
        main = s.start([s.path("music")])
        s.activate(main)
        s.key("End", "Home", "F2")
        s.type("Renamed")
        s.key("Return")
        wait_for(lambda: os.path.exists(renamed) and not os.path.exists(files[0]),
                 "the file to be renamed")
        check_properties(s, main, "Renamed.mp3")
        s.activate(main)
        s.key("ctrl+z")
        wait_for(lambda: os.path.exists(files[0]) and not os.path.exists(renamed),
                 "the rename to be undone")
        check_properties(s, main, "01.mp3")
        s.quit()


harness.run(test)
