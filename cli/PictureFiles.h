// Pictures between image files and tags on the command line: what format an image's bytes are,
// and the pictures of a tag written out as image files beside each other in a folder.
#pragma once

#include "base/String.h"
#include "base/Types.h"
#include "editor/PictureRules.h"

#include <cstddef>

namespace Tags::ID3v2Tag
{
class CID3v2;
}

// The format an image's first bytes announce (JPEG, PNG, GIF, BMP, TIFF, icon); -1 for none.
int GetPictureFormat(const BYTE* pData, size_t nSize);
// The format's name as the image readers give it ("jpeg", "png", ...).
CString GetPictureFormatName(PICTURE_FORMAT format);

// Writes each picture frame of the tag into strFolder as "NAME - TYPE.EXT": NAME the audio file's
// name without its extension, TYPE the picture type's name, EXT the one of the format of the
// picture's bytes ("bin" for bytes of no known format). A name that is taken gets " (2)",
// " (3)" and so on: nothing is overwritten. FALSE with the reason when a file cannot be written.
BOOL ExtractPictures(const Tags::ID3v2Tag::CID3v2& tag, const CString& strAudioPath,
                     const CString& strFolder, CString& strReason);
