#!/usr/bin/python3
"""Ctrl+A, Ctrl+H: "Replace" with two pairs typed into its table, "Feat." to "feat." with
Match case, and a regular expression that swaps "Artist - Title" in the comment; OK by
Return. The fields read back changed, the rest of each tag kept; Ctrl+Z gives back every byte."""

import harness
from harness import Session, expect_equal, read_tags, wait_for


def test():
    with Session("replace_pairs_undo") as s:
        files = s.make_files("album", [
            dict(title="Song Feat. Someone", artist="Feat. Band", comment="Lead - Song"),
            dict(title="Other FEAT. x", comment="none")])
        before = [open(f, "rb").read() for f in files]
        main = s.start([s.path("album")])
        s.activate(main)
        s.key("ctrl+a", "ctrl+h")
        dialog = s.wait_window("Replace")
        s.controls(dialog)
        s.activate(dialog)
        # The first cell: typing edits it, Tab goes on to the next.
        s.click(dialog, "Pairs", 30, 36)
        s.type("Feat.")
        s.key("Tab")
        s.type("feat.")
        s.key("Tab")
        s.click(dialog, "MatchCase", 8)
        s.key("Return")
        s.wait_closed(dialog)

        def titles():
            found = [read_tags(f)["v2"] for f in files]
            return found if found[0]["TIT2"] == "Song feat. Someone" else None

        found = wait_for(titles, "the first title replaced")
        expect_equal(found[1]["TIT2"], "Other FEAT. x", "the title that differs in case")
        expect_equal(found[0]["TPE1"], "Feat. Band", "the artist, not ticked")
        expect_equal(found[0]["COMM::eng"], "eng::Lead - Song", "the comment kept")

        s.activate(main)
        s.key("ctrl+z")
        wait_for(lambda: [open(f, "rb").read() for f in files] == before,
                 "every file as it was before")

        # A regular expression with groups over the comments.
        s.activate(main)
        s.key("ctrl+a", "ctrl+h")
        dialog = s.wait_window("Replace")
        s.controls(dialog)
        s.activate(dialog)
        s.click(dialog, "Pairs", 30, 36)
        s.type("(.*) - (.*)")
        s.key("Tab")
        s.type("$2 by $1")
        s.key("Tab")
        for box in ("Regex", "FieldTitle", "FieldComment"):
            s.click(dialog, box, 8)
        s.key("Return")
        s.wait_closed(dialog)
        wait_for(lambda: read_tags(files[0])["v2"].get("COMM::eng") == "eng::Song by Lead",
                 "the comment's parts swapped")
        expect_equal(read_tags(files[0])["v2"]["TIT2"], "Song Feat. Someone", "the title, untouched")
        expect_equal(read_tags(files[1])["v2"]["COMM::eng"], "eng::none", "a comment without a match")
        s.quit()


harness.run(test)
