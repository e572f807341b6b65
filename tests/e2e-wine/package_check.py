#!/usr/bin/python3
"""The program of the unpacked Windows package (TW_E2E_PROGRAM) started under Wine on a folder of
MP3s shows them in its list. Run by scripts/check-package-windows.sh."""

import wine_harness
from harness import expect_equal, wait_for
from wine_harness import WineSession


def test():
    with WineSession("package") as s:
        s.make_files("music", [dict(title="One"), dict(title="Two")], names=["1.mp3", "2.mp3"])
        main = s.start([s.winpath(s.path("music"))])

        def rows():
            names = sorted(n.split("/item:", 1)[1] for n in s.controls(main)
                           if n.startswith("FileView/item:"))
            return names if names == ["1.mp3", "2.mp3"] else None

        expect_equal(wait_for(rows, "the two files in the list"), ["1.mp3", "2.mp3"],
                     "the files shown")


wine_harness.run(test)
