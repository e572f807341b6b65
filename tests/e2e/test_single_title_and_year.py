#!/usr/bin/python3
"""The single-file editor: the first file of the list opened with Enter shows its own values;
the title replaced through the keyboard (Ctrl+A in the field) and a year typed over the old
one after a click are written to that file alone, with its other fields and frames kept."""

import harness
from harness import Session, expect_equal, read_tags


def test():
    with Session("single_title_and_year") as s:
        files = s.make_files("music", [dict(title=t, artist="Band", year="1999", track=n + 1,
                                            comment="Note") for n, t in enumerate("ABC")])
        before = [read_tags(f) for f in files]
        untouched = [open(f, "rb").read() for f in files[1:]]
        main = s.start([s.path("music")])
        s.activate(main)
        # End first: Home alone selects nothing when the first row is current already.
        s.key("End", "Home", "Return")
        tags = s.wait_window("Tags")
        s.activate(tags)
        s.click(tags, "1010")
        s.key("ctrl+a")
        s.type("Solo")
        s.click(tags, "1031")
        s.key("ctrl+a")
        s.type("2007")
        s.click(tags, "1")
        s.wait_closed(tags)
        s.quit()
        expect_equal(read_tags(files[0])["v1"], dict(before[0]["v1"], title="Solo", year="2007"),
                     "the ID3v1 tag of the edited file")
        expect_equal(read_tags(files[0])["v2"], before[0]["v2"],
                     "the ID3v2 frames of the edited file")
        for path, data in zip(files[1:], untouched):
            expect_equal(open(path, "rb").read() == data, True, f"{path} left unchanged")


harness.run(test)
