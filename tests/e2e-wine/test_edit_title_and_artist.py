#!/usr/bin/python3
"""Tagwright.exe under Wine: the first file of a folder opened with Enter, a title and an artist
typed over the old ones in the ID3v1 fields and OK: the file's ID3v1 tag holds the typed texts,
its ID3v2 frames and its MPEG audio are byte for byte what they were, and the other file is
untouched."""

import wine_harness
from harness import expect_equal, read_tags
from wine_harness import WineSession


def audio(path):
    """The bytes between the ID3v2 tag and the ID3v1 tag."""
    data = open(path, "rb").read()
    start = 0
    if data[:3] == b"ID3":
        size = 0
        for b in data[6:10]:
            size = size << 7 | b
        start = 10 + size
    end = len(data) - 128 if data[-128:-125] == b"TAG" else len(data)
    return data[start:end]


def test():
    with WineSession("edit_title_and_artist") as s:
        files = s.make_files("music", [dict(title="Old", artist="Band", album="Disc", year="1999",
                                            track=n + 1) for n in range(2)])
        before = [read_tags(f) for f in files]
        sound = audio(files[0])
        other = open(files[1], "rb").read()
        main = s.start([s.winpath(s.path("music"))])
        s.activate(main)
        # End first: Home alone selects nothing when the first row is current already.
        s.key("End", "Home", "Return")
        tags = s.wait_window("Tags")
        s.activate(tags)
        s.click(tags, "1010")
        s.key("ctrl+a")
        s.type("Wine Title")
        s.click(tags, "1030")
        s.key("ctrl+a")
        s.type("Wine Artist")
        s.click(tags, "1")
        s.wait_closed(tags)
        s.quit()
        after = read_tags(files[0])
        expect_equal(after["v1"], dict(before[0]["v1"], title="Wine Title", artist="Wine Artist"),
                     "the ID3v1 tag of the edited file")
        expect_equal(after["v2"], before[0]["v2"], "the ID3v2 frames of the edited file")
        expect_equal(audio(files[0]) == sound, True, "the audio frames kept")
        expect_equal(open(files[1], "rb").read() == other, True, "the other file untouched")


wine_harness.run(test)
