/*
 * Reads the operands and option values of the tag-setting commands. Leading NAME=VALUE operands
 * set the fields found by their squeezed names. --frame takes a text frame or a TXXX frame with a
 * description, and --remove-frame a frame ID. A picture argument is FILE[:TYPE[:DESCRIPTION]]: its
 * file is the whole argument when that opens, else the shortest prefix before a colon that does.
 * ReadPictureFile then loads it, limits its size and checks its format. Each parser returns an
 * empty string on success or the error text for the usage error.
 */
#include "cli/FrameArguments.h"

#include "base/File.h"
#include "base/FileException.h"
#include "browser/PathKind.h"
#include "cli/CliPath.h"
#include "cli/PictureFiles.h"
#include "editor/PictureRules.h"
#include "tags/id3v2/FrameFactory.h"
#include "tags/id3v2/frames/PictureFrame.h"

#include <algorithm>
#include <cctype>
#include <new>

namespace
{

struct tagCLIFIELD
{
    const char* pszName;
    EBatchField field;
};

// Names are in their squeezed form, as FindCliField compares them.
constexpr tagCLIFIELD kFields[] = {
    {"title", BATCH_TITLE},     {"artist", BATCH_ARTIST},
    {"album", BATCH_ALBUM},     {"year", BATCH_YEAR},
    {"comment", BATCH_COMMENT}, {"track", BATCH_TRACK},
    {"genre", BATCH_GENRE},     {"albumartist", BATCH_ALBUM_ARTIST},
};

std::string Lower(std::string str)
{
    std::transform(str.begin(), str.end(), str.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return str;
}

// Tells a mistyped field name from an operand that only holds '=' inside a path.
bool IsPlainWord(const std::string& str)
{
    return !str.empty() &&
           std::all_of(str.begin(), str.end(),
                       [](unsigned char ch) { return std::isalnum(ch) || ch == '-' || ch == '_'; });
}

bool IsFrameID(const std::string& strID)
{
    return strID.size() == 4 && Tags::ID3v2Tag::IsValidFrameID(strID.c_str(), 4);
}

// True only for a non-empty argument that is not a folder and that can be opened for reading.
bool IsFile(const std::string& strPath)
{
    const CString strFull = GetArgumentPath(strPath);
    return !strPath.empty() && GetPathKind(strFull) != PATH_FOLDER &&
           [&]
    {
        try
        {
            CFile file(strFull, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary);
            return true;
        }
        catch (const CFileException&)
        {
            return false;
        }
    }();
}

// Fills the picture's data and MIME type, or returns why it could not; the format is found from
// the bytes, not the name.
std::string ReadPictureFile(const std::string& strPath, tagPICTUREVALUE& picture)
{
    const CString strFile = GetArgumentPath(strPath);
    try
    {
        CFile file(strFile, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary);
        const ULONGLONG nLength = file.GetLength();
        // Checked before the buffer is sized.
        if (!IsPictureFileSizeAllowed(nLength))
            return "the picture " + strPath + " is larger than 64 MB";
        // A length too large for memory throws bad_alloc here, which the catch below turns into an
        // error text.
        picture.data.resize(static_cast<size_t>(nLength));
        size_t nDone = 0;
        while (nDone < picture.data.size())
        {
            // Reads at most 1 MiB per call, so each count fits in a UINT.
            const UINT nRead = file.Read(
                picture.data.data() + nDone,
                static_cast<UINT>(std::min<size_t>(picture.data.size() - nDone, 1 << 20)));
            // A file that ends early keeps only the bytes read; the resize below trims the buffer.
            if (nRead == 0)
                break;
            nDone += nRead;
        }
        picture.data.resize(nDone);
    }
    catch (const CFileException& e)
    {
        return "the picture " + strPath + " cannot be read: " + e.GetErrorMessage().ToUtf8();
    }
    catch (const std::bad_alloc&)
    {
        return "the picture " + strPath + " does not fit into memory";
    }
    const int nFormat = GetPictureFormat(picture.data.data(), picture.data.size());
    if (nFormat < 0)
        return "the picture " + strPath + " is no JPEG, PNG, GIF, BMP, TIFF or icon image";
    picture.strMimeType =
        GetPictureMimeType(strFile, GetPictureFormatName(static_cast<PICTURE_FORMAT>(nFormat)));
    return {};
}

} // namespace

bool tagSETCHANGES::HasFields() const
{
    // True when any field was given, even one given an empty value.
    return std::find(arrGiven.begin(), arrGiven.end(), true) != arrGiven.end();
}

bool tagSETCHANGES::HasFrameChanges() const
{
    return !frames.empty() || !removedFrames.empty() || !pictures.empty();
}

// Returns the EBatchField value, or -1 when the name is none of kFields.
int FindCliField(const std::string& strName)
{
    // "album artist", "Album-Artist" and "album_artist" all name albumartist, as in --fields.
    std::string strLower = Lower(strName);
    std::erase_if(strLower, [](char ch) { return ch == ' ' || ch == '-' || ch == '_'; });
    for (const tagCLIFIELD& field : kFields)
    {
        if (strLower == field.pszName)
            return field.field;
    }
    return -1;
}

// nFirstPath ends at the first operand with no '=', or whose name is not a field yet is not a
// plain word, such as "./a=b.mp3". A plain word such as "foo=bar" is an error instead. A field
// given twice keeps its last value.
std::string ReadFieldOperands(const std::vector<std::string>& operands, tagSETCHANGES& changes,
                              size_t& nFirstPath)
{
    nFirstPath = 0;
    for (; nFirstPath < operands.size(); ++nFirstPath)
    {
        const std::string& strOperand = operands[nFirstPath];
        const size_t nEquals = strOperand.find('=');
        if (nEquals == std::string::npos)
            break;
        const std::string strName = strOperand.substr(0, nEquals);
        const int nField = FindCliField(strName);
        if (nField < 0)
        {
            if (IsPlainWord(strName))
                return "unknown field " + strName;
            break;
        }
        const auto field = static_cast<EBatchField>(nField);
        changes.fields[field] = CString::FromUtf8(strOperand.substr(nEquals + 1));
        changes.arrGiven[field] = true;
    }
    return {};
}

// "TXXX:mood=calm" gives ID TXXX, description "mood" and value "calm"; the value is everything
// after the first '=', so a description cannot hold one.
std::string ParseFrameArgument(const std::string& strArgument, tagFRAMEVALUE& frame)
{
    const size_t nEquals = strArgument.find('=');
    const std::string strError =
        "--frame takes ID=VALUE with ID a text frame (such as TIT3) or TXXX:DESCRIPTION=VALUE, "
        "not '" +
        strArgument + "'";
    if (nEquals == std::string::npos)
        return strError;
    std::string strID = strArgument.substr(0, nEquals);
    frame.strValue = CString::FromUtf8(strArgument.substr(nEquals + 1));
    frame.strDescription.Empty();
    if (strID.starts_with("TXXX:"))
    {
        frame.strDescription = CString::FromUtf8(strID.substr(5));
        strID.resize(4);
    }
    else if (strID == "TXXX")
        return strError;
    // Only text frames, whose IDs start with 'T', are set this way.
    if (!IsFrameID(strID) || strID[0] != 'T')
        return strError;
    frame.strID = strID;
    return {};
}

std::string CheckRemovedFrameID(const std::string& strID)
{
    if (!IsFrameID(strID))
        return "--remove-frame takes a frame ID of four digits or capital letters, not '" + strID +
               "'";
    return {};
}

// A number of one or two digits is a type index, and "007" is rejected. A name matches exactly in
// any case, or as a prefix of exactly one type name; a prefix shared by two names gives -1.
int FindPictureType(const std::string& strType)
{
    if (!strType.empty() && std::all_of(strType.begin(), strType.end(),
                                        [](unsigned char ch) { return std::isdigit(ch); }))
    {
        // At most two digits, so stoi cannot overflow.
        const int nType = strType.size() <= 2 ? std::stoi(strType) : -1;
        return nType < Tags::ID3v2Tag::PictureTypeCount ? nType : -1;
    }
    const CString strName = CString::FromUtf8(strType);
    int nFound = -1;
    int nStarts = 0;
    for (int i = 0; i < Tags::ID3v2Tag::PictureTypeCount; ++i)
    {
        const CString strTypeName(Tags::ID3v2Tag::PictureTypeNames[i]);
        if (strTypeName.CompareNoCase(strName) == 0)
            return i;
        if (!strName.IsEmpty() && strName.GetLength() < strTypeName.GetLength() &&
            strTypeName.Left(strName.GetLength()).CompareNoCase(strName) == 0)
        {
            nFound = i;
            ++nStarts;
        }
    }
    return nStarts == 1 ? nFound : -1;
}

std::string LoadPictureArgument(const std::string& strArgument, tagPICTUREVALUE& picture)
{
    // The file's own name may hold colons (a drive on Windows): the first prefix that names a
    // file is taken.
    std::string strFile = strArgument;
    std::string strRest;
    bool bHasRest = false;
    // On Windows "C:\a.jpg:3:cover" is not a file as a whole, and the prefix "C" is not one
    // either, so "C:\a.jpg" is taken with the rest "3:cover".
    if (!IsFile(strArgument))
    {
        for (size_t nColon = strArgument.find(':'); nColon != std::string::npos;
             nColon = strArgument.find(':', nColon + 1))
        {
            if (IsFile(strArgument.substr(0, nColon)))
            {
                strFile = strArgument.substr(0, nColon);
                strRest = strArgument.substr(nColon + 1);
                bHasRest = true;
                break;
            }
        }
    }
    picture.nType = Tags::ID3v2Tag::CPictureFrame::DEFAULT_PICTURE_TYPE;
    picture.strDescription.Empty();
    if (bHasRest)
    {
        const size_t nColon = strRest.find(':');
        const std::string strType = strRest.substr(0, nColon);
        // An empty type, as in "a.jpg::text", keeps the default type and still sets the
        // description.
        if (!strType.empty())
        {
            picture.nType = FindPictureType(strType);
            if (picture.nType < 0)
                return "unknown picture type '" + strType +
                       "' (a number 0 to 20, or a name such as front or back)";
        }
        if (nColon != std::string::npos)
            picture.strDescription = CString::FromUtf8(strRest.substr(nColon + 1));
    }
    // The type and description are set before the file is read, so a read error is returned after
    // them.
    return ReadPictureFile(strFile, picture);
}
