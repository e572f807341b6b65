/*
 * Loads one audio file's record and turns it into list text and sort order. Load resets the tag
 * fields, opens the file through the MPEG reader, and takes the name, folder, size, times, tag
 * texts and audio properties from it. The folder text sits behind a shared pointer, so records of
 * one folder can share a single copy through SetFolder and ShareFolder. GetText formats any field
 * for display. Compare orders text fields with the collator via GetSortText, and numbers and times
 * by value.
 */
#include "browser/FileAssocData.h"

#include "base/File.h"
#include "base/FileTime.h"
#include "base/Path.h"
#include "browser/Collator.h"
#include "tags/file/MpegFile.h"
#include "tags/id3v1/ID3v1.h"
#include "tags/id3v2/ID3v2.h"
#include "tags/mpeg/AudioProperties.h"

#include <ctime>

namespace
{

template <typename T> int CompareNumbers(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// Only the tag fields are cleared up front, so a file without tags shows empty texts. Size, times
// and audio properties are overwritten only when they are read, so otherwise they keep earlier
// values. Name and folder are set even when the file does not open and FALSE is returned.
BOOL CFileAssocData::Load(const CString& strPath, UINT nTagCodePage)
{
    m_bOldCodePage = false;
    m_strTitle.Empty();
    m_strAlbum.Empty();
    m_strArtist.Empty();
    m_strYear.Empty();
    m_strComment.Empty();
    m_nTrack = 0;
    m_strGenre.Empty();
    m_strTag.Empty();

    Tags::CMpegFile file(strPath, TRUE, nTagCodePage);
    // The file object holds the full form of the path, whether or not it opened.
    m_strFileName = Path::GetName(file.GetFilePath());
    SetFolder(file.GetFileFolder());
    if (file.m_hFile == INVALID_HANDLE_VALUE)
        return FALSE;

    try
    {
        m_nSize = static_cast<LONGLONG>(file.GetLength());
    }
    catch (const CFileException&)
    {
        // An open descriptor that cannot be measured: keep the old size.
    }
    FILETIME ftCreated = {};
    FILETIME ftAccessed = {};
    FILETIME ftModified = {};
    if (::GetFileTime(file.m_hFile, &ftCreated, &ftAccessed, &ftModified))
    {
        m_ftCreated = ftCreated;
        m_ftAccessed = ftAccessed;
        m_ftModified = ftModified;
    }

    const Tags::CTagBase* pSource = nullptr;
    // An ID3v2 tag, when present, is the source of the fields; an ID3v1 tag is used only when no
    // ID3v2 exists.
    if (const Tags::ID3v2Tag::CID3v2* pID3v2 = file.GetID3v2(FALSE))
    {
        const int nVersion = pID3v2->m_pHeader ? pID3v2->m_pHeader->m_nVersion : 0;
        // A leading "!" marks a tag that did not validate. The version shows as 0 when the tag has
        // no header.
        m_strTag.Format(pID3v2->m_bValid ? u"ID3v2.%d" : u"!ID3v2.%d", nVersion);
        pSource = pID3v2;
    }
    if (const Tags::ID3v1Tag::CID3v1* pID3v1 = file.GetID3v1(FALSE))
    {
        if (!pSource)
            pSource = pID3v1;
        // With both tags the text becomes "ID3v1 ID3v2.3". With only ID3v1 it is "ID3v1 " with a
        // trailing space, since m_strTag is still empty here.
        m_strTag = CString(u"ID3v1 ") + m_strTag;
    }
    if (pSource)
    {
        m_strTitle = pSource->GetTitle();
        m_strAlbum = pSource->GetAlbum();
        m_strArtist = pSource->GetArtist();
        m_strYear = pSource->GetYear();
        m_strComment = pSource->GetComment();
        m_nTrack = pSource->GetTrack();
        m_strGenre = pSource->GetGenre();
    }

    // Without audio properties the bitrate, sample rate, channels and length stay as they were.
    if (const Tags::CAudioProperties* pProperties = file.GetAudioProperties())
    {
        m_nBitrate = pProperties->GetBitrate();
        m_nSampleRate = pProperties->GetSampleRate();
        m_nChannels = pProperties->GetChannels();
        m_nLength = pProperties->GetLength();
    }
    return TRUE;
}

BOOL CFileAssocData::Reload(UINT nTagCodePage)
{
    return Load(GetFullPath(), nTagCodePage);
}

// The folder, the separator, then the name. A record without a folder yields the separator
// followed by the name.
CString CFileAssocData::GetFullPath() const
{
    CString strPath = GetFolder();
    strPath += Path::chSeparator;
    strPath += m_strFileName;
    return strPath;
}

const CString& CFileAssocData::GetFolder() const
{
    // A static empty text, so a record without a folder still returns a reference that outlives
    // the call.
    static const CString strNone;
    return m_pFolder ? *m_pFolder : strNone;
}

void CFileAssocData::SetFolder(const CString& strFolder)
{
    // A record loaded again from its own folder keeps the text it shares.
    if (!m_pFolder || *m_pFolder != strFolder)
        m_pFolder = std::make_shared<const CString>(strFolder);
}

// Points at the other record's folder text only when both exist, are separate objects and hold
// equal text. The memory is then shared while the result stays the same.
void CFileAssocData::ShareFolder(const CFileAssocData& other)
{
    if (m_pFolder && other.m_pFolder && m_pFolder != other.m_pFolder &&
        *m_pFolder == *other.m_pFolder)
        m_pFolder = other.m_pFolder;
}

CString CFileAssocData::GetText(int nField) const
{
    switch (nField)
    {
    case FIELD_FILENAME:
        return m_strFileName;
    case FIELD_SIZE:
        return FormatFileSize(m_nSize);
    case FIELD_CREATED:
        return FormatFileTime(m_ftCreated);
    case FIELD_MODIFIED:
        return FormatFileTime(m_ftModified);
    case FIELD_ACCESSED:
        return FormatFileTime(m_ftAccessed);
    case FIELD_FOLDER:
        return GetFolder();
    case FIELD_TAG:
        return m_strTag;
    case FIELD_TITLE:
        return m_strTitle;
    case FIELD_ARTIST:
        return m_strArtist;
    case FIELD_ALBUM:
        return m_strAlbum;
    case FIELD_GENRE:
        return m_strGenre;
    case FIELD_YEAR:
        return m_strYear;
    case FIELD_COMMENT:
        return m_strComment;
    case FIELD_TRACK:
        return FormatTrack(m_nTrack);
    case FIELD_LENGTH:
        return FormatLength(m_nLength);
    case FIELD_BITRATE:
        return FormatBitrate(m_nBitrate);
    case FIELD_SAMPLERATE:
        return FormatSampleRate(m_nSampleRate);
    case FIELD_CHANNELS:
        return FormatChannels(m_nChannels);
    default:
        return CString();
    }
}

// Pointers into this record, valid while it lives and is unchanged. Formatted and numeric fields
// return nullptr, which sends Compare to its numeric switch.
const CString* CFileAssocData::GetSortText(int nField) const
{
    switch (nField)
    {
    case FIELD_FILENAME:
        return &m_strFileName;
    case FIELD_FOLDER:
        return &GetFolder();
    case FIELD_TAG:
        return &m_strTag;
    case FIELD_TITLE:
        return &m_strTitle;
    case FIELD_ARTIST:
        return &m_strArtist;
    case FIELD_ALBUM:
        return &m_strAlbum;
    case FIELD_GENRE:
        return &m_strGenre;
    case FIELD_YEAR:
        return &m_strYear;
    case FIELD_COMMENT:
        return &m_strComment;
    default:
        return nullptr;
    }
}

int CFileAssocData::Compare(const CFileAssocData& a, const CFileAssocData& b, int nField,
                            const CCollator& collator)
{
    // Both records answer the same field, so b's pointer is non-null whenever a's is.
    if (const CString* pText = a.GetSortText(nField))
        return collator.Compare(*pText, *b.GetSortText(nField));
    switch (nField)
    {
    case FIELD_SIZE:
        return CompareNumbers(a.m_nSize, b.m_nSize);
    case FIELD_CREATED:
        return CompareFileTime(a.m_ftCreated, b.m_ftCreated);
    case FIELD_MODIFIED:
        return CompareFileTime(a.m_ftModified, b.m_ftModified);
    case FIELD_ACCESSED:
        return CompareFileTime(a.m_ftAccessed, b.m_ftAccessed);
    case FIELD_TRACK:
        return CompareNumbers(a.m_nTrack, b.m_nTrack);
    case FIELD_LENGTH:
        return CompareNumbers(a.m_nLength, b.m_nLength);
    case FIELD_BITRATE:
        return CompareNumbers(a.m_nBitrate, b.m_nBitrate);
    case FIELD_SAMPLERATE:
        return CompareNumbers(a.m_nSampleRate, b.m_nSampleRate);
    case FIELD_CHANNELS:
        return CompareNumbers(a.m_nChannels, b.m_nChannels);
    default:
        return 0;
    }
}

// Thresholds are binary. For example, 1000 gives "1000 Bytes", 1536 gives "1.50 KB" and 1048576
// gives "1.00 MB".
CString CFileAssocData::FormatFileSize(LONGLONG nSize)
{
    if (nSize < 1024)
        return FormatString(u"%d Bytes", nSize);
    if (nSize < 1048576)
        return FormatString(u"%.2f KB", static_cast<float>(nSize) / 1024.0f);
    return FormatString(u"%.2f MB", static_cast<float>(nSize) / 1048576.0f);
}

CString CFileAssocData::FormatFileTime(const FILETIME& ft)
{
    const ULONGLONG n = FileTimeToUInt64(ft);
    // The largest value the framework converts; beyond it the conversion fails.
    if (n >= 0x8000000000000000ULL)
        return CString();
#ifdef _WIN32
    // The system's own two conversions, which cover 1601 on (the C library's stop at 1970).
    FILETIME ftLocal = {};
    SYSTEMTIME st = {};
    if (!::FileTimeToLocalFileTime(&ft, &ftLocal) || !::FileTimeToSystemTime(&ftLocal, &st))
        return CString();
    return FormatString(u"%02u/%02u/%04u %02u:%02u:%02u", static_cast<unsigned>(st.wMonth),
                        static_cast<unsigned>(st.wDay), static_cast<unsigned>(st.wYear),
                        static_cast<unsigned>(st.wHour), static_cast<unsigned>(st.wMinute),
                        static_cast<unsigned>(st.wSecond));
#else
    constexpr LONGLONG nEpochDelta = 11644473600LL; // seconds from 1601 to 1970
    // FILETIME counts 100-nanosecond steps from 1601. Dividing by 10^7 gives seconds, and
    // subtracting the delta gives Unix time: 116444736000000000 becomes 11644473600 s, then t = 0,
    // which is the start of 1970 UTC.
    const std::time_t t =
        static_cast<std::time_t>(static_cast<LONGLONG>(n / 10000000ULL) - nEpochDelta);
    std::tm tmLocal = {};
    // Converted to the local time zone, so the shown text depends on the machine's zone setting.
    if (!::localtime_r(&t, &tmLocal))
        return CString();
    // Local times before 1601 lie outside the framework's calendar.
    if (tmLocal.tm_year + 1900 < 1601)
        return CString();
    return FormatString(
        u"%02u/%02u/%04u %02u:%02u:%02u", static_cast<unsigned>(tmLocal.tm_mon + 1),
        static_cast<unsigned>(tmLocal.tm_mday), static_cast<unsigned>(tmLocal.tm_year + 1900),
        static_cast<unsigned>(tmLocal.tm_hour), static_cast<unsigned>(tmLocal.tm_min),
        static_cast<unsigned>(tmLocal.tm_sec));
#endif
}

CString CFileAssocData::FormatTrack(int nTrack)
{
    // A track of 0 or below, as Load sets when no tag supplies one, shows as empty text.
    return nTrack > 0 ? FormatString(u"%d", nTrack) : CString();
}

CString CFileAssocData::FormatLength(int nLength)
{
    // Minutes are not wrapped into hours: 125 s gives "02:05" and 3600 s gives "60:00".
    return FormatString(u"%02d:%02d", nLength / 60, nLength % 60);
}

CString CFileAssocData::FormatBitrate(int nBitrate)
{
    return FormatString(u"%dKbps", nBitrate);
}

CString CFileAssocData::FormatSampleRate(int nSampleRate)
{
    return FormatString(u"%dHz", nSampleRate);
}

CString CFileAssocData::FormatChannels(int nChannels)
{
    return FormatString(u"%d", nChannels);
}

// The two 32-bit halves are joined into one 64-bit count, so later times compare greater.
int CFileAssocData::CompareFileTime(const FILETIME& a, const FILETIME& b)
{
    return CompareNumbers(FileTimeToUInt64(a), FileTimeToUInt64(b));
}
