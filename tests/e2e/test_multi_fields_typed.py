#!/usr/bin/python3
"""Twenty-nine files selected, Enter: "Tags" opens with the cursor in Title, which shows
"<Keep>". What is typed there at once, what is typed into Album after Tab and into Comment
after a mouse click is exactly what every file's ID3v1 tag gets; the fields left alone keep
each file's own value."""

import harness
from harness import Session, expect_equal, read_tags


def test():
    with Session("multi_fields_typed") as s:
        tag_sets = [dict(title=f"Song {n}", artist="Band", album="Old album", year=str(1970 + n),
                      track=n + 1, genre="Rock", comment=f"Note {n}") for n in range(29)]
        files = s.make_files("music", tag_sets)
        before = [read_tags(f) for f in files]
        main = s.start([s.path("music")])
        s.activate(main)
        s.key("ctrl+a", "Return")
        tags = s.wait_window("Tags")
        s.activate(tags)
        s.type("New title")
        # Past Title's menu button to Album.
        s.key("Tab", "Tab")
        s.type("New album")
        s.click(tags, "1032")
        s.type("Shared comment")
        s.click(tags, "1")
        s.wait_closed(tags)
        s.quit()
        for path, old in zip(files, before):
            expected = dict(old["v1"], title="New title", album="New album",
                            comment="Shared comment")
            expect_equal(read_tags(path)["v1"], expected, f"the ID3v1 tag of {path}")
            expect_equal(read_tags(path)["v2"], old["v2"], f"the ID3v2 frames of {path}")


harness.run(test)
