#!/usr/bin/python3
"""Title, Year and Track of the multi-file editor entered with a mouse click while they show
"<Keep>": the typed title, year (a letter among its digits refused) and track number are
stored in every file exactly as typed, and nothing else changes."""

import harness
from harness import Session, expect_equal, read_tags


def test():
    with Session("multi_fields_by_click") as s:
        tag_sets = [dict(title=t, artist="Band", album="Album", year="1999", track=n + 7,
                      genre="Jazz") for n, t in enumerate("ABC")]
        files = s.make_files("music", tag_sets)
        before = [read_tags(f) for f in files]
        main = s.start([s.path("music")])
        s.activate(main)
        s.key("ctrl+a", "Return")
        tags = s.wait_window("Tags")
        s.activate(tags)
        # Where the placeholder's text stands.
        s.click(tags, "1010", x=12)
        s.type("Clicked title")
        s.click(tags, "1031")
        s.type("20x05")
        # Near the right edge, where the right-aligned text ends.
        s.click(tags, "1033", x=-4)
        s.type("5")
        s.click(tags, "1")
        s.wait_closed(tags)
        s.quit()
        for path, old in zip(files, before):
            expected = dict(old["v1"], title="Clicked title", year="2005", track=5)
            expect_equal(read_tags(path)["v1"], expected, f"the ID3v1 tag of {path}")
            expect_equal(read_tags(path)["v2"], old["v2"], f"the ID3v2 frames of {path}")


harness.run(test)
