#!/usr/bin/python3
"""Menuhook.dll called as Explorer calls it, with two files selected, starts the real
Tagwright.exe of its own folder, which lists those two files in the order of the selection."""

import os

import wine_harness
from harness import expect_equal, wait_for
from wine_harness import WineSession


def test():
    with WineSession("menuhook_opens_program") as s:
        s.make_files("other", [dict(title="X")])
        # Selected in this order; a folder listing would give the other.
        files = s.make_files("music", [dict(title="B"), dict(title="A")],
                             names=["b.mp3", "a.mp3"])
        dump = s.path("list.txt")
        invoker = s.invoke_menuhook([s.winpath(f) for f in files],
                                    TAGWRIGHT_LIST_DUMP=s.winpath(dump))
        main = s.wait_window("Tagwright")
        wait_for(lambda: invoker.poll() is not None, "the invoker to end")
        expect_equal(invoker.returncode, 0, "the invoker's exit status (see invoker.log)")
        s.controls(main)
        s.activate(main)
        s.key("alt+F4")
        s.wait_closed(main)
        # The program is no child of this script: it has ended when Wine is idle.
        s.wait_wine_idle()
        expect_equal(os.path.exists(dump), True, "the list written at the program's end")
        expect_equal(open(dump, encoding="utf-8").read().splitlines(),
                     [s.winpath(f) for f in files], "the files the program lists")


wine_harness.run(test)
