#!/usr/bin/python3
"""Create Playlist opens where it was last used: a playlist saved into a folder by its full
path, then one saved by its bare name, which lands in that folder and not in the working
folder; after a restart the folder is still remembered (the "Playlist_SaveFolder" setting)."""

import os

import harness
from harness import Session, expect_equal


def save_playlist(s, main, name):
    s.activate(main)
    s.key("alt+f", "c")
    dialog = s.wait_window("Save As")
    s.activate(dialog)
    s.type(name)
    s.key("Return")
    s.wait_closed(dialog)


def test():
    with Session("playlist_dialog_folder") as s:
        s.make_files("music", [dict(title="A")])
        lists = s.path("lists")
        os.makedirs(lists)
        main = s.start([s.path("music")])
        save_playlist(s, main, os.path.join(lists, "first.m3u"))
        save_playlist(s, main, "second.m3u")
        s.quit()
        main = s.start([s.path("music")])
        save_playlist(s, main, "third.m3u")
        s.quit()
        expect_equal(sorted(os.listdir(lists)), ["first.m3u", "second.m3u", "third.m3u"],
                     "the playlists in the folder used first")
        expect_equal([n for n in os.listdir(s.work) if n.endswith(".m3u")], [],
                     "playlists in the working folder")


harness.run(test)
