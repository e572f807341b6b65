#!/usr/bin/python3
"""Checks the JSON Lines output of "tagwright-cli show --json" against mutagen, for the interop
tests. Prints one record a line (the tab format of peer_tags.py):

  INVALID line why            the line is not a JSON object mutagen can be compared with
  ERROR path                  the file was reported as not readable
  FILE path                   the file was compared; the differences follow:
  UNREAD                      mutagen refused the file's ID3v2 tag: only ID3v1 is compared
  DIFF what ours mutagen      "frames" (the IDs in order), "text ID" (a text frame's values,
                              by its place among the frames), "id3v1", "version"

  cli_show_check.py OUTPUT    OUTPUT: the file holding the program's output
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from mutagen import id3  # noqa: E402

from peer_tags import emit, read_id3v1  # noqa: E402


def mutagen_text(frame):
    if isinstance(frame, id3.PairedTextFrame):
        return [value for pair in frame.people for value in pair]
    return [str(value) for value in frame.text]


def is_text(frame):
    return (isinstance(frame, id3.TextFrame) and not isinstance(frame, id3.TXXX)
            and not isinstance(frame, id3.COMM)) or isinstance(frame, id3.PairedTextFrame)


def check(record):
    path = record["path"]
    if "error" in record:
        emit("ERROR", path)
        return
    emit("FILE", path)
    try:
        tags = id3.ID3(path, translate=False, load_v1=False)
    except id3.ID3NoHeaderError:
        tags = None
    except Exception:  # mutagen gives up on the whole tag: nothing to compare it with
        emit("UNREAD")
        tags = False
    ours = record["id3v2"]
    if tags is False:
        pass
    elif tags is not None and ours is not None:
        if tags.version[1] != ours["version"]:
            emit("DIFF", "version", ours["version"], tags.version[1])
        theirs = list(tags.values())
        our_ids = [f["id"] for f in ours["frames"]]
        their_ids = [f.FrameID for f in theirs]
        if our_ids != their_ids:
            emit("DIFF", "frames", " ".join(our_ids), " ".join(their_ids))
        else:
            for index, (our, their) in enumerate(zip(ours["frames"], theirs)):
                if our["type"] == "text" and is_text(their):
                    if our["values"] != mutagen_text(their):
                        emit("DIFF", "text %d %s" % (index, our["id"]),
                             json.dumps(our["values"], ensure_ascii=False),
                             json.dumps(mutagen_text(their), ensure_ascii=False))
    elif (tags is None) != (ours is None):
        emit("DIFF", "id3v2", "none" if ours is None else "present",
             "none" if tags is None else "present")

    v1 = read_id3v1(path)
    if v1 is not None:
        v1 = [v if isinstance(v, int) else str(v) for v in v1]
    our_v1 = record["id3v1"]
    if our_v1 is not None:
        our_v1 = [our_v1["title"], our_v1["artist"], our_v1["album"], our_v1["year"],
                  our_v1["comment"], our_v1["track"] or 0, our_v1["genre"]]
    if our_v1 != v1:
        emit("DIFF", "id3v1", json.dumps(our_v1, ensure_ascii=False),
             json.dumps(v1, ensure_ascii=False))


def main(argv):
    sys.stdout.reconfigure(encoding="utf-8", errors="backslashreplace", newline="\n")
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], "rb") as f:
        lines = f.read().split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    for number, line in enumerate(lines, 1):
        try:
            record = json.loads(line.decode("utf-8"))
            if not isinstance(record, dict) or "path" not in record:
                raise ValueError("not an object with a path")
        except ValueError as e:
            emit("INVALID", number, str(e))
            continue
        check(record)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
