#!/usr/bin/python3
"""The field menus of the multi-file editor, opened and chosen with the mouse, over typed text:
"Copy from ID3v2" on Title gives each file's ID3v1 title its own ID3v2 title (cut to 30
characters); "Keep" on Album after typing takes the typing back, so each file keeps its
album."""

import time

import harness
from harness import Session, expect_equal, read_tags


def choose(s, tags, button, entry):
    since = time.time()
    s.click(tags, button)
    menu = s.wait_menu(since)
    s.click(menu, "action:" + entry)
    s.wait_closed(menu)


def test():
    with Session("multi_field_menus") as s:
        long_title = "A title of forty characters, quite long"
        titles = ["First", "Second", long_title]
        files = s.make_files("music", [dict(title=t, album=f"Album {n}")
                                       for n, t in enumerate(titles)])
        # The ID3v1 titles differ from the ID3v2 ones, so that a copy shows.
        for path in files:
            with open(path, "r+b") as f:
                f.seek(-125, 2)
                f.write(b"Old".ljust(30, b"\0"))
        before = [read_tags(f) for f in files]
        main = s.start([s.path("music")])
        s.activate(main)
        s.key("ctrl+a", "Return")
        tags = s.wait_window("Tags")
        s.activate(tags)
        s.type("Typed title")
        choose(s, tags, "1038", "Copy from ID3v2")
        s.click(tags, "1029")
        s.type("Typed album")
        choose(s, tags, "1039", "Keep")
        s.click(tags, "1")
        s.wait_closed(tags)
        s.quit()
        for path, title, old in zip(files, titles, before):
            expected = dict(old["v1"], title=title[:30])
            expect_equal(read_tags(path)["v1"], expected, f"the ID3v1 tag of {path}")
            expect_equal(read_tags(path)["v2"], old["v2"], f"the ID3v2 frames of {path}")


harness.run(test)
