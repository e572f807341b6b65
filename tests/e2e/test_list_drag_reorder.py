#!/usr/bin/python3
"""The first row, not selected, dragged with the real mouse onto the lower half of the last row
goes to the end of the list; the mouse is free again afterwards: a click on the first row
selects the file now standing there (its properties open on it)."""

import harness
from harness import Session


def test():
    with Session("list_drag_reorder") as s:
        s.make_files("music", [dict(title=t) for t in "ABC"])
        main = s.start([s.path("music")])
        first = s.control(main, "FileView/item:01.mp3")
        last = s.control(main, "FileView/item:03.mp3")
        s.activate(main)
        x = first.x + first.w // 2
        s.xdotool("mousemove", "--window", main.id, x, first.y + first.h // 2, "mousedown", "1")
        # In steps, as a hand moves, down to the lower half of the last row.
        target = last.y + last.h - 3
        y = first.y + first.h // 2
        while y < target:
            y = min(y + 6, target)
            s.xdotool("mousemove", "--window", main.id, x, y)
        s.xdotool("mouseup", "1")
        s.click(main, "FileView/item:01.mp3")
        s.key("alt+Return")
        properties = s.wait_window("02.mp3 Properties")
        s.activate(properties)
        s.key("Escape")
        s.wait_closed(properties)
        s.quit()


harness.run(test)
