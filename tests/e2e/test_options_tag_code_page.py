#!/usr/bin/python3
"""A file whose only tag is an ID3v1 tag in Windows-1251: Options (Tools menu) > Tags, the 8-bit
text list set to Cyrillic (Windows-1251) by its mnemonic and typing, OK. The list is exported and
its row holds the title as "Кино"; the title edited in the single-file editor is written back in
Windows-1251."""

import csv
import os

import harness
from harness import Session, expect_equal, wait_for

KINO = "Кино".encode("cp1251")


def test():
    with Session("options_tag_code_page") as s:
        # mutagen writes ID3v1 text as ISO-8859-1: the Windows-1251 bytes go in as such.
        files = s.make_files("music", [dict(title=KINO.decode("latin-1"), v2_version=None)])
        main = s.start([s.path("music")])

        s.activate(main)
        s.key("alt+t", "o")
        options = s.wait_window("Options")
        s.activate(options)
        s.key("ctrl+Tab")
        wait_for(lambda: "TagCodePage" in s.controls(options), "the Tags page")
        s.key("alt+8")
        # The first page whose name starts so; a space would open the list.
        s.type("Cyr")
        s.key("Return")
        s.wait_closed(options)

        s.activate(main)
        s.key("ctrl+shift+e")
        choices = s.wait_window("Export")
        s.controls(choices)
        s.activate(choices)
        s.click(choices, "AllFiles", 8)
        s.click(choices, "EveryField", 8)
        s.key("Return")
        s.wait_closed(choices)
        dialog = s.wait_window("Save As")
        s.activate(dialog)
        s.type(s.path("list"))
        s.key("Return")
        s.wait_closed(dialog)
        table = s.path("list.csv")
        wait_for(lambda: os.path.exists(table), "the table written")
        with open(table, encoding="utf-8-sig", newline="") as f:
            rows = list(csv.reader(f))
        expect_equal(rows[1][1], "Кино", "the exported title")

        s.activate(main)
        s.key("End", "Home", "Return")
        tags = s.wait_window("Tags")
        s.activate(tags)
        s.click(tags, "1031")
        s.key("ctrl+a")
        s.type("1984")
        s.click(tags, "1")
        s.wait_closed(tags)
        s.quit()
        with open(files[0], "rb") as f:
            block = f.read()[-128:]
        expect_equal(block[3:3 + len(KINO) + 1], KINO + b"\0", "the title bytes written back")
        expect_equal(block[93:97], b"1984", "the year written")


harness.run(test)
