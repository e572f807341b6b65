/*
 * Writes the pictures of an ID3v2 tag to image files beside a chosen folder and tells an image's
 * format from its leading bytes. ExtractPictures names each file after the audio file's stem and
 * the picture type. It takes the extension from GetPictureFormat, and "bin" when no format is
 * recognised. GetFreePath appends " (2)", " (3)" and so on until it finds a free name.
 */
#include "cli/PictureFiles.h"

#include "base/File.h"
#include "base/FileException.h"
#include "base/Path.h"
#include "tags/id3v2/ID3v2.h"
#include "tags/id3v2/frames/PictureFrame.h"

#include <cstring>
#include <filesystem>
#include <string>

using Tags::ID3v2Tag::CID3v2;
using Tags::ID3v2Tag::CPictureFrame;

namespace
{

bool StartsWith(const BYTE* pData, size_t nSize, const char* pszMagic, size_t nMagic)
{
    return nSize >= nMagic && std::memcmp(pData, pszMagic, nMagic) == 0;
}

CString GetTypeName(int nType)
{
    if (nType >= 0 && nType < Tags::ID3v2Tag::PictureTypeCount)
        return CString(Tags::ID3v2Tag::PictureTypeNames[nType]);
    return CString::FromUtf8("Type " + std::to_string(nType));
}

bool Exists(const CString& strPath)
{
    std::error_code error;
    // A path whose existence cannot be checked counts as taken, so it is never chosen.
    return std::filesystem::exists(std::filesystem::path(Path::ToNative(strPath)), error) || error;
}

// The first name of "STEM.EXT", "STEM (2).EXT", ... that no entry of the folder has.
CString GetFreePath(const CString& strFolder, const CString& strStem, const CString& strExtension)
{
    const CString strBase = strFolder + Path::chSeparator + strStem;
    CString strPath = strBase + u'.' + strExtension;
    // For example, with "a.jpg" and "a (2).jpg" present, the result is "a (3).jpg".
    for (int n = 2; Exists(strPath); ++n)
        strPath = strBase + CString::FromUtf8(" (" + std::to_string(n) + ").") + strExtension;
    return strPath;
}

} // namespace

int GetPictureFormat(const BYTE* pData, size_t nSize)
{
    if (StartsWith(pData, nSize, "\xFF\xD8\xFF", 3))
        return PICTURE_JPEG;
    if (StartsWith(pData, nSize, "\x89PNG\r\n\x1A\n", 8))
        return PICTURE_PNG;
    if (StartsWith(pData, nSize, "GIF87a", 6) || StartsWith(pData, nSize, "GIF89a", 6))
        return PICTURE_GIF;
    // A file starting with these bytes but shorter than 26 bytes gets -1.
    if (StartsWith(pData, nSize, "BM", 2) && nSize >= 26)
        return PICTURE_BMP;
    if (StartsWith(pData, nSize, "II*\0", 4) || StartsWith(pData, nSize, "MM\0*", 4))
        return PICTURE_TIFF;
    // A file starting with these bytes but shorter than 22 bytes gets -1.
    if (StartsWith(pData, nSize, "\0\0\1\0", 4) && nSize >= 22)
        return PICTURE_ICON;
    return -1;
}

CString GetPictureFormatName(PICTURE_FORMAT format)
{
    switch (format)
    {
    case PICTURE_BMP:
        return u"bmp";
    case PICTURE_GIF:
        return u"gif";
    case PICTURE_ICON:
        return u"ico";
    case PICTURE_JPEG:
        return u"jpeg";
    case PICTURE_PNG:
        return u"png";
    case PICTURE_TIFF:
        return u"tiff";
    }
    // A value outside the enum gives an empty text.
    return CString();
}

BOOL ExtractPictures(const CID3v2& tag, const CString& strAudioPath, const CString& strFolder,
                     CString& strReason)
{
    const CString strName = Path::GetName(strAudioPath);
    const int nDot = strName.ReverseFind(u'.');
    // A dot at position 0, as in ".mp3", is not taken as the start of an extension, so the whole
    // name becomes the stem.
    const CString strStem = nDot > 0 ? strName.Left(nDot) : strName;
    for (const auto& pFrame : tag.m_frames)
    {
        const auto* pPicture = dynamic_cast<const CPictureFrame*>(pFrame.get());
        // Frames that are not pictures, and pictures with no data, write no file.
        if (!pPicture || pPicture->GetDataSize() == 0)
            continue;
        const int nFormat = GetPictureFormat(pPicture->GetData(), pPicture->GetDataSize());
        const CString strExtension =
            nFormat < 0 ? CString(u"bin")
                        : GetDefaultImageExtension(static_cast<PICTURE_FORMAT>(nFormat));
        const CString strPath = GetFreePath(
            strFolder, strStem + u" - " + GetTypeName(pPicture->m_nPictureType), strExtension);
        try
        {
            CFile file(strPath, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite |
                                    CFile::typeBinary);
            file.Write(pPicture->GetData(), pPicture->GetDataSize());
            file.Close();
        }
        catch (const CFileException& e)
        {
            // The first write that fails stops the loop: files already written stay, and the
            // reason names the path that failed.
            strReason =
                u"the picture cannot be written to " + strPath + u": " + e.GetErrorMessage();
            return FALSE;
        }
    }
    return TRUE;
}
