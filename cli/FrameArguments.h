// The changes `set` reads from its command line: the FIELD=VALUE operands, --frame,
// --remove-frame and --picture, each checked before any file is touched.
#pragma once

#include "base/String.h"
#include "base/Types.h"
#include "editor/BatchFields.h"

#include <array>
#include <string>
#include <vector>

// A text frame to set: a frame ID, and for TXXX the description it is found by.
struct tagFRAMEVALUE
{
    std::string strID;
    CString strDescription;
    CString strValue;
};

// A picture to attach, loaded and typed as the picture dialog does.
struct tagPICTUREVALUE
{
    std::vector<BYTE> data;
    CString strMimeType;
    int nType = 3;
    CString strDescription;
};

struct tagSETCHANGES
{
    // The field values to write and which of them were given.
    tagBATCHVALUES fields;
    std::array<bool, BATCH_FIELD_COUNT> arrGiven = {};
    std::vector<tagFRAMEVALUE> frames;
    std::vector<std::string> removedFrames;
    std::vector<tagPICTUREVALUE> pictures;

    bool HasFields() const;
    bool HasFrameChanges() const;
};

// The field a command-line name stands for: title, artist, album, albumartist, year, comment,
// track, genre (any letter case); -1 for none.
int FindCliField(const std::string& strName);

// Reads the leading FIELD=VALUE operands into changes; nFirstPath is then the index of the first
// operand that is not one. An operand NAME=VALUE whose NAME is a plain word (letters, digits, '-'
// or '_') but no field is an error ("unknown field NAME"), so that a misspelt field is not taken
// for a file; a path that looks like one can be given as "./NAME=VALUE.mp3". Returns an empty
// text when the operands are good, else what is wrong.
std::string ReadFieldOperands(const std::vector<std::string>& operands, tagSETCHANGES& changes,
                              size_t& nFirstPath);

// "ID=VALUE" with ID a text frame's (four characters, "T" first, not TXXX), or
// "TXXX:DESCRIPTION=VALUE".
std::string ParseFrameArgument(const std::string& strArgument, tagFRAMEVALUE& frame);
// A frame ID of four digits or upper-case letters.
std::string CheckRemovedFrameID(const std::string& strID);

// The picture type a --picture argument names: a number 0 to 20, or a type's name (any letter
// case) or the start of just one ("front" for FrontCover).
int FindPictureType(const std::string& strType);

// "FILE[:TYPE[:DESCRIPTION]]": the image is read whole (64 MB at most) and must be of a format
// the picture dialog decodes; its MIME type comes from its name, or its bytes when the name has
// no extension.
std::string LoadPictureArgument(const std::string& strArgument, tagPICTUREVALUE& picture);
