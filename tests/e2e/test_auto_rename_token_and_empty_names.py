#!/usr/bin/python3
"""Auto Rename: "XX" selected in the pattern "a-XXb" (from its end, as with Shift+Left), the
token button clicked and "<title>" chosen from its menu give "a-<title>b"; in Confirm Rename the
files whose pattern fields are all empty start unchecked, so OK renames only the tagged file."""

import os

import harness
from harness import Session, Window, expect_equal, wait_for


def wait_menu(s, action):
    """The shown popup menu that holds the action (named as in the geometry dump)."""

    def found():
        for name in os.listdir(s.geometry):
            with open(os.path.join(s.geometry, name), encoding="utf-8") as f:
                text = f.read()
            window = Window(int(name.split(".")[0]), "menu")
            if f"\n{action}\t" in text and s.is_viewable(window):
                return window
        return None

    return wait_for(found, f"a menu with {action!r}")


def test():
    with Session("auto_rename_token_and_empty_names") as s:
        s.make_files("music", [dict(title="Song", artist="Singer"),
                               dict(v2_version=None, v1=False),
                               dict(v2_version=None, v1=False)])
        main = s.start([s.path("music")])
        s.activate(main)
        s.key("ctrl+a", "ctrl+F2")
        dialog = s.wait_window("Auto Rename")
        s.activate(dialog)
        # The pattern has the focus once the dialog is laid out.
        s.controls(dialog)
        s.type("a-XXb")
        s.key("Left", "shift+Left", "shift+Left")
        s.click(dialog, "1068")
        menu = wait_menu(s, "action:<title>")
        s.click(menu, "action:<title>")
        s.wait_closed(menu)
        # Return presses OK (the layout dump shows OK as it was when the dialog opened).
        s.key("Return")
        confirm = s.wait_window("Confirm Rename")
        s.activate(confirm)
        s.click(confirm, "1")
        s.wait_closed(confirm)
        s.quit()
        expect_equal(sorted(os.listdir(s.path("music"))), ["02.mp3", "03.mp3", "a-Songb.mp3"],
                     "the files after the rename")


harness.run(test)
