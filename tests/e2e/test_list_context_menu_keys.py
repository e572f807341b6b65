#!/usr/bin/python3
"""Shift+F10 opens the file list's context menu as the menu key does, and its "Move Down" has a
key of its own: D moves the selected first file one place down (the first row then holds the
other file)."""

import time

import harness
from harness import Session


def test():
    with Session("list_context_menu_keys") as s:
        s.make_files("music", [dict(title=t) for t in "AB"])
        main = s.start([s.path("music")])
        s.activate(main)
        s.key("End", "Home")
        since = time.time()
        s.key("shift+F10")
        menu = s.wait_menu(since)
        s.control(menu, "action:Edit Tag...")
        s.key("d")
        s.wait_closed(menu)
        # The first row (where 01.mp3 stood) now holds the other file.
        s.click(main, "FileView/item:01.mp3")
        s.key("alt+Return")
        properties = s.wait_window("02.mp3 Properties")
        s.activate(properties)
        s.key("Escape")
        s.wait_closed(properties)
        s.quit()


harness.run(test)
