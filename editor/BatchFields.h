// The fields the bulk repairs of the list's selection read and change (Convert Case, Replace,
// Number Tracks, Import): each file's values as its tags give them, and the tag changes that
// take a file from its old values to new ones, touching only the fields that differ.
#pragma once

#include "base/String.h"
#include "base/Types.h"
#include "editor/ID3v1Fields.h"

#include <array>

class CActionList;

// In the order of their columns in the previews and the exported table.
enum EBatchField : int
{
    BATCH_TITLE,
    BATCH_ARTIST,
    BATCH_ALBUM,
    BATCH_ALBUM_ARTIST,
    BATCH_TRACK,
    BATCH_YEAR,
    BATCH_GENRE,
    BATCH_COMMENT,
    // The file's name without its extension; a change renames the file.
    BATCH_FILENAME,
    BATCH_FIELD_COUNT
};

// The column heading of a field: "Title", "Artist", "Album", "Album Artist", "Track", "Year",
// "Genre", "Comment", "File Name".
const char16_t* GetBatchFieldName(EBatchField field);
// The field a heading names (any letter case, blanks around ignored); -1 for none.
int FindBatchField(const CString& strName);

struct tagBATCHVALUES
{
    std::array<CString, BATCH_FIELD_COUNT> arrValues;

    CString& operator[](EBatchField field) { return arrValues[field]; }
    const CString& operator[](EBatchField field) const { return arrValues[field]; }
    bool operator==(const tagBATCHVALUES& other) const = default;
};

// A file's values: each tag field from its ID3v2 tag when that has the frame, else from its
// ID3v1 tag (the genre by name); the comment is the first comment frame's text; the file name
// without the last dot and what follows. FALSE when the file cannot be opened: only the name
// is then given.
BOOL ReadBatchValues(const CString& strPath, tagBATCHVALUES& values, UINT nTagCodePage = CP_ACP);

// Whether any tag field (every field but the file name) differs.
BOOL HaveTagChanges(const tagBATCHVALUES& before, const tagBATCHVALUES& after);

// The frame actions and ID3v1 values (which should start empty) that write the tag fields that
// differ between before and after and keep every other: ID3v2 TIT2, TPE1, TALB, TPE2, TRCK,
// the year frame of the version written (TYER for 3, TDRC for 4, the other removed), TCON and
// one comment frame (language "eng", no description); an emptied field removes its frames.
// ID3v1 gets title, artist, album, year, comment, the track's leading number (0 to 255) and the
// genre when its text names an ID3v1 genre; fields that do not change are "<Keep>".
void GetBatchChanges(const tagBATCHVALUES& before, const tagBATCHVALUES& after, int nWriteVersion,
                     CActionList& actions, tagID3V1VALUES& values);
