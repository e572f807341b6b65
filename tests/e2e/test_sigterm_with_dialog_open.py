#!/usr/bin/python3
"""SIGTERM (as at logout) while the "Tags" dialog is open: the dialog closes as cancelled, the
program ends as after a close, with status 0, and its settings written; the file is unchanged."""

import os
import signal

import harness
from harness import Session, expect_equal


def test():
    with Session("sigterm_with_dialog_open") as s:
        files = s.make_files("music", [dict(title=t) for t in "AB"])
        before = open(files[0], "rb").read()
        main = s.start([s.path("music")])
        s.activate(main)
        s.key("End", "Home", "Return")
        tags = s.wait_window("Tags")
        s.activate(tags)
        s.click(tags, "1010")
        s.type("Not saved")
        s.program.send_signal(signal.SIGTERM)
        expect_equal(s.wait_exit(), 0, "the program's exit status")
        expect_equal(os.path.exists(s.settings_file()), True, "settings written at the end")
        expect_equal(open(files[0], "rb").read() == before, True, "the file unchanged")


harness.run(test)
