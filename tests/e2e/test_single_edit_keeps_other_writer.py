#!/usr/bin/python3
"""While "Tags" is open on one file, another tagger (one that does not lock) adds an album and
a composer; OK then says so and writes nothing, the dialog stays open with what was typed, and
the other tagger's frames survive."""

from mutagen import id3

import harness
from harness import Session, expect_equal, read_tags, wait_for


def test():
    with Session("single_edit_keeps_other_writer") as s:
        [path] = s.make_files("music", [dict(title="Song", artist="Singer", year="2001",
                                             track=3, genre="Jazz", comment="Note")])
        main = s.start([s.path("music")])
        s.activate(main)
        s.key("ctrl+a", "Return")
        tags = s.wait_window("Tags")

        other = id3.ID3(path)
        other.add(id3.TALB(encoding=1, text=["Their album"]))
        other.add(id3.TCOM(encoding=1, text=["Their composer"]))
        other.save(path, v1=1, v2_version=3)
        theirs = read_tags(path)
        expect_equal(theirs["v2"]["TCOM"], "Their composer", "the other tagger's composer")

        s.activate(tags)
        s.click(tags, "1010")
        s.key("ctrl+a")
        s.type("Mine")
        s.click(tags, "1")
        # The message box bears the program's name, as the main window does.
        box = wait_for(lambda: [w for w in s.find_windows("Tagwright") if w.id != main.id],
                       "the message that the file was changed")[0]
        s.activate(box)
        s.key("Return")
        s.wait_closed(box)
        expect_equal(s.is_viewable(tags), True, "the Tags dialog still open")
        expect_equal(read_tags(path), theirs, "the file after OK")

        s.activate(tags)
        s.key("Escape")
        s.wait_closed(tags)
        s.quit()
        expect_equal(read_tags(path), theirs, "the file at the end")


harness.run(test)
