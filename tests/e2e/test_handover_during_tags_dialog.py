#!/usr/bin/python3
"""A later start hands a file over while the "Tags" dialog of the first is open: the hand-over
waits for the dialog, the edit is written to the dialog's file alone, the first instance lives
on and its list then holds the handed-over file."""

import os

import harness
from harness import Session, expect_equal, read_tags, wait_for


def test():
    with Session("handover_during_tags_dialog") as s:
        files = s.make_files("music", [dict(title=t, artist="Band") for t in "ABC"])
        (other,) = s.make_files("other", [dict(title="X", artist="Other")])
        untouched = {f: open(f, "rb").read() for f in files[1:] + [other]}
        dump = s.path("list.txt")
        main = s.start([s.path("music")], TAGWRIGHT_LIST_DUMP=dump)
        s.activate(main)
        s.key("End", "Home", "Return")
        tags = s.wait_window("Tags")
        later = s.start_later([other])
        s.activate(tags)
        s.click(tags, "1010")
        s.key("ctrl+a")
        s.type("Edited")
        s.click(tags, "1")
        s.wait_closed(tags)
        wait_for(lambda: later.poll() is not None, "the later start to end")
        expect_equal(later.returncode, 0, "the later start's exit status")
        s.quit()
        expect_equal(read_tags(files[0])["v1"]["title"], "Edited", "the edited file's title")
        for path, data in untouched.items():
            expect_equal(open(path, "rb").read() == data, True, f"{path} left unchanged")
        expect_equal(open(dump).read().splitlines(), [os.path.realpath(other)],
                     "the list after the hand-over")


harness.run(test)
