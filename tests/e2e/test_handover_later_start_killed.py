#!/usr/bin/python3
"""A later start hands over a file that is gone and is killed while the first shows the
"Diagnostic Messages" of the hand-over: the first instance lives on, keeps its list (nothing
could be opened) and saves its settings at its end."""

import os
import signal

import harness
from harness import Session, expect_equal, wait_for


def test():
    with Session("handover_later_start_killed") as s:
        files = s.make_files("music", [dict(title=t) for t in "AB"])
        dump = s.path("list.txt")
        main = s.start([s.path("music")], TAGWRIGHT_LIST_DUMP=dump)
        later = s.start_later([s.path("music/gone.mp3")])
        diagnostics = s.wait_window("Diagnostic Messages")
        # Ctrl+C in the terminal it was started from, if it still waits.
        if later.poll() is None:
            later.send_signal(signal.SIGINT)
        wait_for(lambda: later.poll() is not None, "the later start to end")
        s.activate(diagnostics)
        s.key("Return")
        s.wait_closed(diagnostics)
        expect_equal(os.path.exists(s.settings_file()), False, "settings written before the end")
        s.activate(main)
        s.quit()
        expect_equal(os.path.exists(s.settings_file()), True, "settings written at the end")
        expect_equal(open(dump).read().splitlines(), [os.path.realpath(f) for f in files],
                     "the list kept")


harness.run(test)
