/*
 * Renames or rebuilds the frames read from a 2.2 tag so that they can be written under later IDs;
 * a frame counts as 2.2 when its header version is below 3. A first pass picks which 2.2 date
 * frame read as TDRC becomes TYER. A second walk renames the frames whose body layout already
 * matches. It replaces the rest in place with a text, TXXX, WXXX or PRIV frame built from the old
 * one.
 */
#include "tags/id3v2/V22FrameConversion.h"

#include "tags/id3v2/ConversionHelpers.h"
#include "tags/id3v2/frames/PrivateFrame.h"
#include "tags/id3v2/frames/UnknowFrame.h"
#include "tags/id3v2/frames/UserUrlLinkFrame.h"

#include <cstring>
#include <string>

namespace Tags::ID3v2Tag
{

namespace
{

// Maps a three-character 2.2 ID to the four-character ID it becomes.
struct tagV22ROW
{
    const char* szV22ID;
    const char* szID;
};

// Raw 2.2 frames whose bodies are text frame bodies.
constexpr tagV22ROW kTextRows[] = {{"TDA", "TDAT"}, {"TIM", "TIME"}, {"TSI", "TSIZ"}};
// Raw 2.2 frames whose bodies have the layout of a 2.3 frame.
constexpr tagV22ROW kSameLayoutRows[] = {{"RVA", "RVAD"}, {"EQU", "EQUA"}};

bool IsV22(const CFrame& frame)
{
    return frame.m_pHeader->m_nVersion < 3;
}

bool IsYear(const CTextFrame& frame)
{
    const CString strText = FirstValue(frame);
    // Only a single value of exactly four digits counts as a year: "1999" does, "1999-05" does
    // not, and neither does a frame with two values.
    if (frame.m_values.size() != 1 || strText.GetLength() != 4)
    {
        return false;
    }
    for (int i = 0; i < 4; ++i)
    {
        if (strText[i] < u'0' || strText[i] > u'9')
        {
            return false;
        }
    }
    return true;
}

// TYE or TRD, both read as TDRC.
void SeparateYearAndRecordingDates(CFrameList& frames)
{
    CTextFrame* pYear = nullptr;
    CTextFrame* pFirst = nullptr;
    for (const std::unique_ptr<CFrame>& pFrame : frames)
    {
        CTextFrame* pText = AsTextFrame(pFrame);
        if (pText == nullptr || !IsV22(*pText) || !IsFrame(*pText, "TDRC"))
        {
            continue;
        }
        // Remembers the first candidate as the fallback for when none holds a bare year.
        pFirst = pFirst != nullptr ? pFirst : pText;
        if (pYear == nullptr && IsYear(*pText))
        {
            pYear = pText;
        }
    }
    pYear = pYear != nullptr ? pYear : pFirst;
    for (const std::unique_ptr<CFrame>& pFrame : frames)
    {
        CTextFrame* pText = AsTextFrame(pFrame);
        if (pText != nullptr && IsV22(*pText) && IsFrame(*pText, "TDRC"))
        {
            // Only the chosen frame becomes TYER. With frames "1999-05-01" and "1999" in that
            // order, the second becomes TYER and the first TRDA.
            pText->SetID(pText == pYear ? "TYER" : "TRDA");
        }
    }
}

// The data of a frame held raw.
void GetRawData(const CFrame& frame, const BYTE*& pData, UINT& nSize)
{
    pData = nullptr;
    nSize = 0;
    // Only frames held raw have bytes to carry over; any other class gives null and size 0.
    if (const auto* pRaw = dynamic_cast<const CUnknowFrame*>(&frame))
    {
        pData = pRaw->m_pData.get();
        nSize = pRaw->m_nDataSize;
    }
}

// The frame that a frame of a three-character ID becomes.
std::unique_ptr<CFrame> ConvertV22Frame(const CFrame& frame, const CodePage::CConverter& codec)
{
    const std::string strID = frame.GetID();
    const BYTE* pData = nullptr;
    UINT nSize = 0;
    GetRawData(frame, pData, nSize);
    for (const tagV22ROW& row : kTextRows)
    {
        // TDA, TIM and TSI are rebuilt only when held raw: the new text frame parses the raw body
        // as a text frame body.
        if (strID == row.szV22ID && pData != nullptr)
        {
            auto pText = std::make_unique<CTextFrame>(row.szID, 2);
            pText->Parse(pData, nSize, codec);
            return pText;
        }
    }
    if (const auto* pText = dynamic_cast<const CTextFrame*>(&frame))
    {
        // Other text frames keep their content in a TXXX described by the old ID.
        return NewUserTextFrame(strID.c_str(), *pText);
    }
    if (const auto* pUrl = dynamic_cast<const CUrlLinkFrame*>(&frame))
    {
        auto pUserUrl = std::make_unique<CUserUrlLinkFrame>();
        pUserUrl->m_strDescription = CString(strID.c_str());
        pUserUrl->m_strUrl = pUrl->m_strUrl;
        return pUserUrl;
    }
    auto pPrivate = std::make_unique<CPrivateFrame>();
    // The owner is "ID3v2.2 " followed by the ID, for example "ID3v2.2 CRM".
    pPrivate->m_strOwner = CString(("ID3v2.2 " + strID).c_str());
    pPrivate->SetData(pData, nSize);
    return pPrivate;
}

} // namespace

void ConvertV22Frames(CFrameList& frames, const CodePage::CConverter& codec)
{
    // Runs first, while the date frames still carry version 2 and TDRC. The loop below passes over
    // them, since their IDs already have four characters.
    SeparateYearAndRecordingDates(frames);
    for (std::unique_ptr<CFrame>& pFrame : frames)
    {
        // Frames that already have a four-character ID, such as TDRC read from TYE, need only the
        // date pass.
        if (!IsV22(*pFrame) || std::strlen(pFrame->GetID()) == 4)
        {
            continue;
        }
        bool bRenamed = false;
        for (const tagV22ROW& row : kSameLayoutRows)
        {
            if (IsFrame(*pFrame, row.szV22ID))
            {
                // The body layout is unchanged, so only the ID changes.
                pFrame->SetID(row.szID);
                bRenamed = true;
            }
        }
        if (!bRenamed)
        {
            // Replacing the owned pointer destroys the old frame; ConvertV22Frame has already
            // copied what it needs from it.
            pFrame = ConvertV22Frame(*pFrame, codec);
        }
    }
}

} // namespace Tags::ID3v2Tag
