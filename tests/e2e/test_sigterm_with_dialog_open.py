#!/usr/bin/python3
"""SIGTERM (as at logout) while the start's "Diagnostic Messages" are open: the dialog closes
as cancelled and the program ends as after a close, with status 0 and its settings written."""

import os
import signal

import harness
from harness import Session, expect_equal


def test():
    with Session("sigterm_with_dialog_open") as s:
        s.make_files("music", [dict(title=t) for t in "AB"])
        s.start([s.path("music") + "|" + s.path("music/gone.mp3")])
        s.wait_window("Diagnostic Messages")
        s.program.send_signal(signal.SIGTERM)
        expect_equal(s.wait_exit(), 0, "the program's exit status")
        expect_equal(os.path.exists(s.settings_file()), True, "settings written at the end")


harness.run(test)
