#!/usr/bin/python3
"""Two starts of Tagwright.exe under Wine: a later start given 'a.mp3|b.mp3' (the context-menu
library's form) while the first runs hands the paths to the first and ends at once; the first
lists exactly those two files in that order, and no second main window ever shows."""

import wine_harness
from harness import E2eError, expect_equal, wait_for
from wine_harness import WineSession


def test():
    with WineSession("later_start_hands_over") as s:
        s.make_files("first", [dict(title="C")])
        files = s.make_files("handed", [dict(title="A"), dict(title="B")],
                             names=["a.mp3", "b.mp3"])
        dump = s.path("list.txt")
        s.start([s.winpath(s.path("first"))], TAGWRIGHT_LIST_DUMP=s.winpath(dump))
        later = s.start_later(["|".join(s.winpath(f) for f in files)])

        def ended():
            if len(s.find_windows("Tagwright")) > 1:
                raise E2eError("the later start opened a main window of its own")
            return later.poll() is not None

        wait_for(ended, "the later start to end")
        expect_equal(later.returncode, 0, "the later start's exit status")
        s.quit()
        expect_equal(open(dump, encoding="utf-8").read().splitlines(),
                     [s.winpath(f) for f in files], "the files the first instance lists")


wine_harness.run(test)
