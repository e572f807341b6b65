#!/usr/bin/python3
"""A frame dialog worked with the keyboard alone: in the "Tags" dialog Alt+2 goes to the frame
list, End picks the comment and Return opens its "Edit tag" dialog, where the typing lands in
the first field (the description, replacing it) and Return presses OK. The new description is
written to the file; the comment's text stays."""

import harness
from harness import Session, expect_equal, read_id3v2


def test():
    with Session("frame_dialog_keyboard") as s:
        [path] = s.make_files("music", [dict(comment="Note")])
        main = s.start([s.path("music")])
        s.activate(main)
        s.key("End", "Home", "Return")
        tags = s.wait_window("Tags")
        s.activate(tags)
        s.key("alt+2", "End", "Return")
        edit = s.wait_window("Edit tag")
        s.activate(edit)
        s.type("My mood")
        s.key("Return")
        s.wait_closed(edit)
        s.activate(tags)
        s.click(tags, "1")
        s.wait_closed(tags)
        s.quit()
        expect_equal(read_id3v2(path), {"COMM:My mood:eng": "eng:My mood:Note"},
                     "the ID3v2 frames of the file")


harness.run(test)
