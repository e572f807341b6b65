#include "tags/id3v2/VersionConversion.h"

#include "tags/id3v2/ConversionHelpers.h"
#include "tags/id3v2/V22FrameConversion.h"

#include <algorithm>

namespace Tags::ID3v2Tag
{

namespace
{

struct tagUSERTEXTROW
{
    const char* szID;
    // The description an earlier save gave the frame's TXXX, or nullptr.
    const char16_t* pszOldDescription;
};

// 2.4 text frames that 2.3 does not define (besides the dates and people).
constexpr tagUSERTEXTROW kV24Only[] = {
    {"TDEN", u"Encoding Time"},        {"TDRL", u"Release Time"},
    {"TDTG", u"Tagging Time"},         {"TMOO", u"Mood"},
    {"TPRO", u"Produced Notice"},      {"TSOA", u"Album Sort Order"},
    {"TSOP", u"Performer Sort Order"}, {"TSOT", u"Title Sort Order"},
    {"TSST", u"Set Subtitle"},
};

// 2.3 text frames that 2.4 does not define and a save as 2.4 keeps as TXXX frames.
constexpr tagUSERTEXTROW kV23Only[] = {
    {"TSIZ", u"AUDIOFILE SIZE"}, {"TRDA", nullptr}, {"TYER", nullptr},
    {"TDAT", nullptr},           {"TIME", nullptr},
};

// A TXXX described by a row's ID (or old description) becomes the frame of that ID, unless the
// tag has one. Only frames that change version: a TXXX made in or read from a tag of the target
// version is what its writer meant it to be.
template <size_t N>
void RestoreFrames(CFrameList& frames, const tagUSERTEXTROW (&rows)[N], int nVersion)
{
    for (auto it = frames.begin(); it != frames.end(); ++it)
    {
        if (std::min((*it)->m_pHeader->m_nVersion, 4) == nVersion)
        {
            continue;
        }
        const CString strDescription = UserTextDescription(**it);
        if (strDescription.IsEmpty())
        {
            continue;
        }
        for (const tagUSERTEXTROW& row : rows)
        {
            const bool bMatch = strDescription == CString(row.szID) ||
                                (row.pszOldDescription != nullptr &&
                                 strDescription == CString(row.pszOldDescription));
            if (bMatch && !HasFrame(frames, row.szID))
            {
                UserTextToFrame(*it, row.szID);
                break;
            }
        }
    }
}

// TIPL and TMCL into one IPLS: the one the tag holds, else the first of them.
void MergePeople(CFrameList& frames)
{
    std::vector<CString> people;
    bool bFound = false;
    for (const char* szID : {"TIPL", "TMCL"})
    {
        for (const std::unique_ptr<CFrame>& pFrame : frames)
        {
            const CTextFrame* pText = AsTextFrame(pFrame);
            if (pText != nullptr && IsFrame(*pText, szID))
            {
                bFound = true;
                people.insert(people.end(), pText->m_values.begin(), pText->m_values.end());
                // Pairs: an odd list must not shift the pairs that follow.
                if (people.size() % 2 != 0)
                {
                    people.emplace_back();
                }
            }
        }
    }
    if (!bFound)
    {
        return;
    }
    CTextFrame* pTarget = FindTextFrame(frames, "IPLS");
    for (const std::unique_ptr<CFrame>& pFrame : frames)
    {
        CTextFrame* pText = AsTextFrame(pFrame);
        if (pTarget == nullptr && pText != nullptr &&
            (IsFrame(*pText, "TIPL") || IsFrame(*pText, "TMCL")))
        {
            pTarget = pText;
            pTarget->SetID("IPLS");
            pTarget->m_values.clear();
        }
    }
    if (pTarget->m_values.size() % 2 != 0)
    {
        pTarget->m_values.emplace_back();
    }
    pTarget->m_values.insert(pTarget->m_values.end(), people.begin(), people.end());
    frames.remove_if(
        [](const std::unique_ptr<CFrame>& pFrame)
        {
            return AsTextFrame(pFrame) != nullptr &&
                   (IsFrame(*pFrame, "TIPL") || IsFrame(*pFrame, "TMCL"));
        });
}

void SetVersion(CFrameList& frames, int nVersion)
{
    for (const std::unique_ptr<CFrame>& pFrame : frames)
    {
        pFrame->m_pHeader->m_nVersion = nVersion;
    }
}

} // namespace

void ConvertFramesToV23(CFrameList& frames, const CodePage::CConverter& codec)
{
    ConvertV22Frames(frames, codec);
    ConvertDatesToV23(frames);
    MergePeople(frames);
    for (const std::unique_ptr<CFrame>& pFrame : frames)
    {
        CTextFrame* pText = AsTextFrame(pFrame);
        if (pText == nullptr)
        {
            continue;
        }
        for (const tagUSERTEXTROW& row : kV24Only)
        {
            if (IsFrame(*pText, row.szID))
            {
                MakeUserText(*pText, CString(row.szID));
                break;
            }
        }
    }
    RestoreFrames(frames, kV23Only, 3);
    SetVersion(frames, 3);
}

void ConvertFramesToV24(CFrameList& frames, const CodePage::CConverter& codec)
{
    ConvertV22Frames(frames, codec);
    RestoreFrames(frames, kV24Only, 4);
    ConvertDatesToV24(frames);
    for (const std::unique_ptr<CFrame>& pFrame : frames)
    {
        CTextFrame* pText = AsTextFrame(pFrame);
        if (pText == nullptr)
        {
            continue;
        }
        if (IsFrame(*pText, "IPLS"))
        {
            pText->SetID("TIPL");
        }
        else if (IsFrame(*pText, "TSIZ"))
        {
            MakeUserText(*pText, u"TSIZ");
        }
    }
    SetVersion(frames, 4);
}

} // namespace Tags::ID3v2Tag
