#!/usr/bin/python3
"""Several files selected with Ctrl+A, Enter opens "Tags"; Alt+I goes to Artist, the typed
artist goes into every file's ID3v1 tag, and OK, clicked, leaves every other field of each file
as it was."""

import harness
from harness import Session, expect_equal, read_tags


def test():
    with Session("multi_artist_by_mnemonic") as s:
        tag_sets = [dict(title=t, artist="Old", album="Album " + t, year="1999", track=n + 1,
                      genre="Jazz", comment="Note " + t) for n, t in enumerate("ABC")]
        files = s.make_files("music", tag_sets)
        before = [read_tags(f) for f in files]
        main = s.start([s.path("music")])
        s.activate(main)
        s.key("ctrl+a", "Return")
        tags = s.wait_window("Tags")
        s.activate(tags)
        s.key("alt+i")
        s.type("New Artist")
        s.click(tags, "1")
        s.wait_closed(tags)
        s.quit()
        for path, old in zip(files, before):
            expected = dict(old["v1"], artist="New Artist")
            expect_equal(read_tags(path)["v1"], expected, f"the ID3v1 tag of {path}")
            expect_equal(read_tags(path)["v2"], old["v2"], f"the ID3v2 frames of {path}")


harness.run(test)
