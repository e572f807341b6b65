#!/usr/bin/python3
"""A folder holding a link to itself and, in its subfolder, a link to the folder above, loaded
from the folder pane with "Include Subdirectories": each file is listed once, as the playlist
of the whole list, written with "Create Playlist...", shows."""

import os
import time

import harness
from harness import E2eError, Session, expect_equal, wait_for


def open_menu_item(s, main, keys, item):
    """Opens a menu of the main window with the keys and clicks the item; the keys are given
    again while the program is busy (it takes no input then)."""

    def opened():
        s.activate(main)
        since = time.time()
        s.key(keys)
        try:
            return s.wait_menu(since, timeout=3)
        except E2eError:
            return None

    menu = wait_for(opened, f"the menu with {item!r}")
    s.click(menu, f"action:{item}")


def test():
    with Session("list_linked_folders") as s:
        s.make_files("music", [dict(title="A")])
        s.make_files("music/sub", [dict(title="B")], names=["02.mp3"])
        os.symlink(".", s.path("music/self"))
        os.symlink("..", s.path("music/sub/up"))
        playlist = s.path("all.m3u")
        main = s.start([], settings={"Settings/UserPath": s.path("music"),
                                     "Settings/ContinueFromLastPath": 0})
        # The button arms the next load; a click on the start folder loads it.
        s.click(main, "320")
        s.click(main, "1/item:music")
        open_menu_item(s, main, "alt+f", "Create Playlist...")
        dialog = wait_for(lambda: next((w for w in s.find_windows("Save As")), None),
                          "the playlist's file dialog")
        s.activate(dialog)
        s.type(playlist)
        s.key("Return")
        wait_for(lambda: os.path.exists(playlist), "the playlist to be written")
        s.quit()
        with open(playlist, encoding="utf-8") as f:
            entries = [line.strip() for line in f if line.strip() and not line.startswith("#")]
        expect_equal(sorted(os.path.basename(e) for e in entries), ["01.mp3", "02.mp3"],
                     "the listed files")


harness.run(test)
