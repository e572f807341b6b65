/*
 * Maps the bulk-repair fields to tags in both directions. ReadBatchValues reads a file's values,
 * preferring ID3v2 frames over ID3v1 fields. GetBatchChanges turns the differences between before
 * and after into frame actions and ID3v1 values. SetTextFrame and SetCommentFrame turn an empty
 * value into a removal. FIELD_NAMES supplies the headings for GetBatchFieldName and
 * FindBatchField.
 */
#include "editor/BatchFields.h"

#include "base/LeadingInteger.h"
#include "base/Path.h"
#include "editor/ActionList.h"
#include "editor/FrameKinds.h"
#include "editor/MultiTagWriting.h"
#include "tags/file/MpegFile.h"
#include "tags/id3v1/ID3v1.h"
#include "tags/id3v2/ID3v2.h"
#include "tags/id3v2/frames/CommentsFrame.h"
#include "tags/id3v2/frames/TextFrame.h"

#include <memory>
#include <string>

using Tags::ID3v1Tag::CID3v1;
using Tags::ID3v2Tag::CCommentsFrame;
using Tags::ID3v2Tag::CID3v2;
using Tags::ID3v2Tag::CTextFrame;

namespace
{

// Indexed by EBatchField, so its order must match that enum.
constexpr const char16_t* FIELD_NAMES[BATCH_FIELD_COUNT] = {
    u"Title", u"Artist", u"Album",   u"Album Artist", u"Track",
    u"Year",  u"Genre",  u"Comment", u"File Name"};

CString FrameText(const CID3v2& tag, const char* szID)
{
    const Tags::ID3v2Tag::CFrame* pFrame = tag.FindFrame(szID);
    // A missing frame gives an empty text, which Take treats as no frame.
    return pFrame ? pFrame->GetText() : CString();
}

// The ID3v2 tag's value where it has the frame, else the ID3v1 tag's.
void Take(CString& strField, const CString& strID3v2, const CString& strID3v1)
{
    // A frame that is present but empty also falls back to the ID3v1 value.
    strField = !strID3v2.IsEmpty() ? strID3v2 : strID3v1;
}

void SetTextFrame(CActionList& actions, const char* szID, const CString& strValue)
{
    if (strValue.IsEmpty())
    {
        actions.AddAction(ACTION_REMOVE, szID);
        return;
    }
    auto pFrame = CreateNewFrame(szID);
    auto* pText = dynamic_cast<CTextFrame*>(pFrame.get());
    // An ID whose new frame is not a CTextFrame adds no action.
    if (!pText)
        return;
    pText->SetValues({strValue});
    actions.AddAction(ACTION_SET, szID, std::move(pFrame));
}

void SetCommentFrame(CActionList& actions, const CString& strValue)
{
    if (strValue.IsEmpty())
    {
        actions.AddAction(ACTION_REMOVE, "COMM");
        return;
    }
    auto pFrame = std::make_unique<CCommentsFrame>();
    // The language is set to "eng" and no description is set.
    pFrame->m_szLanguage[0] = 'e';
    pFrame->m_szLanguage[1] = 'n';
    pFrame->m_szLanguage[2] = 'g';
    pFrame->m_strText = strValue;
    actions.AddAction(ACTION_SET, "COMM", std::move(pFrame));
}

} // namespace

const char16_t* GetBatchFieldName(EBatchField field)
{
    // An out-of-range field gives an empty heading.
    return field >= 0 && field < BATCH_FIELD_COUNT ? FIELD_NAMES[field] : u"";
}

int FindBatchField(const CString& strName)
{
    CString strTrimmed = strName;
    strTrimmed.Trim();
    for (int i = 0; i < BATCH_FIELD_COUNT; ++i)
    {
        // Worked example: "  album artist " is trimmed and matches "Album Artist", so 3 is
        // returned.
        if (strTrimmed.CompareNoCase(CString(FIELD_NAMES[i])) == 0)
            return i;
    }
    return -1;
}

BOOL ReadBatchValues(const CString& strPath, tagBATCHVALUES& values, UINT nTagCodePage)
{
    // The values are reset, so a file that cannot be opened gives only its name.
    values = tagBATCHVALUES();
    const CString strName = Path::GetName(strPath);
    const int nDot = strName.ReverseFind(u'.');
    // "a.b.mp3" gives "a.b". ".mp3" stays ".mp3", because its dot is at position 0.
    values[BATCH_FILENAME] = nDot > 0 ? strName.Left(nDot) : strName;

    Tags::CMpegFile file(strPath, FALSE, nTagCodePage);
    if (file.m_hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    const CID3v2* pID3v2 = file.GetID3v2(FALSE);
    const CID3v1* pID3v1 = file.GetID3v1(FALSE);
    // An empty tag takes the place of a missing ID3v2 tag, so FrameText needs no null check.
    const CID3v2 empty2;
    const CID3v2& tag = pID3v2 ? *pID3v2 : empty2;
    CString arrOld[BATCH_FIELD_COUNT];
    if (pID3v1)
    {
        arrOld[BATCH_TITLE] = pID3v1->GetTitle();
        arrOld[BATCH_ARTIST] = pID3v1->GetArtist();
        arrOld[BATCH_ALBUM] = pID3v1->GetAlbum();
        // Track 0 means none, so the field stays empty.
        if (pID3v1->GetTrack() > 0)
            arrOld[BATCH_TRACK] = CString::FromUtf8(std::to_string(pID3v1->GetTrack()));
        arrOld[BATCH_YEAR] = pID3v1->GetYear();
        arrOld[BATCH_GENRE] = pID3v1->GetGenre();
        arrOld[BATCH_COMMENT] = pID3v1->GetComment();
    }
    Take(values[BATCH_TITLE], FrameText(tag, "TIT2"), arrOld[BATCH_TITLE]);
    Take(values[BATCH_ARTIST], FrameText(tag, "TPE1"), arrOld[BATCH_ARTIST]);
    Take(values[BATCH_ALBUM], FrameText(tag, "TALB"), arrOld[BATCH_ALBUM]);
    // ID3v1 has no album artist, so this field comes from TPE2 alone.
    Take(values[BATCH_ALBUM_ARTIST], FrameText(tag, "TPE2"), CString());
    Take(values[BATCH_TRACK], FrameText(tag, "TRCK"), arrOld[BATCH_TRACK]);
    // The year comes from the tag's GetYear rather than from one frame.
    Take(values[BATCH_YEAR], pID3v2 ? pID3v2->GetYear() : CString(), arrOld[BATCH_YEAR]);
    Take(values[BATCH_GENRE], FrameText(tag, "TCON"), arrOld[BATCH_GENRE]);
    Take(values[BATCH_COMMENT], FrameText(tag, "COMM"), arrOld[BATCH_COMMENT]);
    return TRUE;
}

BOOL HaveTagChanges(const tagBATCHVALUES& before, const tagBATCHVALUES& after)
{
    for (int i = 0; i < BATCH_FIELD_COUNT; ++i)
    {
        // The file name is skipped, so a rename alone writes no tags.
        if (i != BATCH_FILENAME && before.arrValues[i] != after.arrValues[i])
            return TRUE;
    }
    return FALSE;
}

void GetBatchChanges(const tagBATCHVALUES& before, const tagBATCHVALUES& after, int nWriteVersion,
                     CActionList& actions, tagID3V1VALUES& values)
{
    // Every ID3v1 field starts as keep; only those changed below are overwritten.
    values = GetFieldsToKeep();
    const auto changed = [&](EBatchField field) { return before[field] != after[field]; };
    if (changed(BATCH_TITLE))
    {
        SetTextFrame(actions, "TIT2", after[BATCH_TITLE]);
        values.strTitle = after[BATCH_TITLE];
    }
    if (changed(BATCH_ARTIST))
    {
        SetTextFrame(actions, "TPE1", after[BATCH_ARTIST]);
        values.strArtist = after[BATCH_ARTIST];
    }
    if (changed(BATCH_ALBUM))
    {
        SetTextFrame(actions, "TALB", after[BATCH_ALBUM]);
        values.strAlbum = after[BATCH_ALBUM];
    }
    if (changed(BATCH_ALBUM_ARTIST))
        SetTextFrame(actions, "TPE2", after[BATCH_ALBUM_ARTIST]);
    if (changed(BATCH_TRACK))
    {
        SetTextFrame(actions, "TRCK", after[BATCH_TRACK]);
        // Only a track that starts with a number: "A1" must not become track 0 (none).
        LONGLONG nTrack = 0;
        if (after[BATCH_TRACK].IsEmpty())
            values.strTrack.Empty();
        else if (ParseLeadingInteger(after[BATCH_TRACK].str(), nTrack) && nTrack >= 0 &&
                 nTrack <= TRACK_NUMBER_MAX)
            values.strTrack = CString::FromUtf8(std::to_string(nTrack));
    }
    if (changed(BATCH_YEAR))
    {
        // A tag never holds both year frames.
        const bool bVersion4 = nWriteVersion == 4;
        SetTextFrame(actions, bVersion4 ? "TDRC" : "TYER", after[BATCH_YEAR]);
        // The other year frame is removed even when the new year is empty.
        actions.AddAction(ACTION_REMOVE, bVersion4 ? "TYER" : "TDRC");
        values.strYear = after[BATCH_YEAR];
    }
    if (changed(BATCH_GENRE))
    {
        SetTextFrame(actions, "TCON", after[BATCH_GENRE]);
        // An empty genre clears the ID3v1 genre. A name FindGenre does not know keeps the ID3v1
        // genre while TCON still gets the text.
        values.nGenre = after[BATCH_GENRE].IsEmpty() ? -1 : CID3v1::FindGenre(after[BATCH_GENRE]);
        if (values.nGenre < 0 && !after[BATCH_GENRE].IsEmpty())
            values.nGenre = GENRE_ENTRY_KEEP;
    }
    if (changed(BATCH_COMMENT))
    {
        // Comment frames are set or removed as a whole under "COMM", and ID3v1 gets the same text.
        SetCommentFrame(actions, after[BATCH_COMMENT]);
        values.strComment = after[BATCH_COMMENT];
    }
}
