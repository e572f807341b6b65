#!/usr/bin/python3
"""Tagwright.exe under Wine keeps its settings in the registry: a run that picks "Version 2.4" in
Options > Tags and is given another window size ends normally and leaves every value of
HKCU\\Software\\Corvell\\Tagwright\\2.5\\Settings with its own type (numbers REG_DWORD, texts
REG_SZ, records REG_BINARY in their byte layout); a second run reads them back: its window has
that size and a title it saves goes into an ID3v2.4 tag."""

import struct

import wine_harness
from harness import E2eError, expect_equal, wait_for
from mutagen import id3
from wine_harness import SETTINGS_KEY, WineSession

NUMBERS = {"WriteID3v1": 1, "RemoveID3v1": 1, "WriteID3v2": 1, "RemoveID3v2": 1,
           "ID3v2_WriteVersion": 4, "ID3v2_WriteTextEncoding": 1, "ContinueFromLastPath": 1,
           "Playlist_WriteFullPath": 0, "Playlist_WriteExtInfo": 0, "ShellIntegration_Enabled": 1}
PRESET = 532


def choose_version_2_4(s, main):
    s.activate(main)
    s.key("alt+t", "o")
    options = s.wait_window("Options")
    s.activate(options)
    s.key("ctrl+Tab")
    wait_for(lambda: "1042" in s.controls(options), "the Tags page")
    # The wheel turned down once over the list, from Version 2.3 to the next entry, Version 2.4:
    # a click would open the list in a pop-up of its own, whose keys would race its showing.
    version = s.control(options, "1042")
    s.xdotool("mousemove", "--window", options.id, version.x + version.w // 2,
              version.y + version.h // 2, "click", "5")
    s.click(options, "1")
    s.wait_closed(options)


def settings_of(s):
    keys = {k.lower(): v for k, v in s.registry().items()}
    values = keys.get(SETTINGS_KEY.lower())
    if values is None:
        raise E2eError(f"no key HKCU\\{SETTINGS_KEY}; the program's keys: "
                       f"{sorted(k for k in keys if 'corvell' in k)}")
    return values


def check_stored(values):
    for name, number in NUMBERS.items():
        expect_equal(values.get(name), ("REG_DWORD", number), name)
    expect_equal(values.get("UserPath"), ("REG_SZ", ""), "UserPath")
    expect_equal(values.get("LastPath", ("missing",))[0], "REG_SZ", "the type of LastPath")
    kind, presets = values.get("AutoRenamePresets", ("missing", b""))
    expect_equal((kind, len(presets)), ("REG_BINARY", 4 * PRESET),
                 "AutoRenamePresets: four preset records")
    for n, pattern in enumerate(("<title>", "<counter> <title>")):
        record = presets[n * PRESET:(n + 1) * PRESET]
        expect_equal(record[:514].decode("utf-16-le").split("\0", 1)[0], pattern,
                     f"the pattern of preset {n + 1}")
        expect_equal(struct.unpack("<4i", record[516:]), (0, 1, 3, 1),
                     f"the counter of preset {n + 1}")
    kind, columns = values.get("ColumnsOrder", ("missing", b""))
    expect_equal((kind, len(columns) > 0 and len(columns) % 8 == 0), ("REG_BINARY", True),
                 f"ColumnsOrder: 8-byte entries ({len(columns)} bytes)")
    widths = struct.unpack(f"<{len(columns) // 4}i", columns)[1::2]
    expect_equal(all(w > 0 for w in widths), True, f"the column widths {widths}")
    for name, (kind, _) in values.items():
        if kind not in ("REG_DWORD", "REG_SZ", "REG_BINARY"):
            raise E2eError(f"{name} stored as {kind}")


def test():
    with WineSession("settings_in_registry") as s:
        files = s.make_files("music", [dict(title="Old", artist="Band")])
        folder = s.winpath(s.path("music"))
        main = s.start([folder])
        choose_version_2_4(s, main)
        s.xdotool("windowsize", main.id, 900, 600)
        wait_for(lambda: s.layout_size(main) == (900, 600),
                 "the window at its new size")
        s.quit()
        check_stored(settings_of(s))

        main = s.start([folder])
        expect_equal(s.layout_size(main), (900, 600), "the window size of the second run")
        s.activate(main)
        s.key("End", "Home", "Return")
        tags = s.wait_window("Tags")
        s.activate(tags)
        s.click(tags, "1010")
        s.key("ctrl+a")
        s.type("New")
        s.click(tags, "1")
        s.wait_closed(tags)
        s.quit()
        expect_equal(id3.ID3(files[0]).version, (2, 4, 0), "the version of the saved ID3v2 tag")


wine_harness.run(test)
