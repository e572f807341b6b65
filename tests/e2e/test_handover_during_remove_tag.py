#!/usr/bin/python3
"""A later start hands a file over while the Remove Tag question of the first is open: once
the question is answered, the tags go from the selected file alone (not from the handed-over
one), the first instance lives on and its list then holds the handed-over file."""

import os

import harness
from harness import Session, expect_equal, read_tags, wait_for


def test():
    with Session("handover_during_remove_tag") as s:
        files = s.make_files("music", [dict(title=t, artist="Band") for t in "ABC"])
        (other,) = s.make_files("other", [dict(title="X", artist="Other")])
        untouched = {f: open(f, "rb").read() for f in files[1:] + [other]}
        dump = s.path("list.txt")
        main = s.start([s.path("music")], TAGWRIGHT_LIST_DUMP=dump)
        s.activate(main)
        s.key("End", "Home", "alt+f", "v")
        # The question bears the program's name, as the main window does.
        question = wait_for(lambda: next((w for w in s.find_windows("Tagwright")
                                          if w.id != main.id), None), "the Remove Tag question")
        later = s.start_later([other])
        s.activate(question)
        s.key("alt+y")
        s.wait_closed(question)
        wait_for(lambda: later.poll() is not None, "the later start to end")
        expect_equal(later.returncode, 0, "the later start's exit status")
        s.quit()
        expect_equal(read_tags(files[0]), dict(v1=None, v2=None), "the selected file's tags")
        for path, data in untouched.items():
            expect_equal(open(path, "rb").read() == data, True, f"{path} left unchanged")
        expect_equal(open(dump).read().splitlines(), [os.path.realpath(other)],
                     "the list after the hand-over")


harness.run(test)
