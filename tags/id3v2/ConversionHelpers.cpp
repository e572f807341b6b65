/*
 * Helpers that the date conversions build on. They find text frames in a frame list by ID, read
 * and replace a frame's first value, and move a text frame's values into and out of TXXX form,
 * where value 0 is the description. New frames copy the version and encoding of an existing frame,
 * so a converted frame is written the same way as the frame it comes from.
 */
#include "tags/id3v2/ConversionHelpers.h"

#include "tags/id3v2/frames/UserTextFrame.h"

#include <cstring>

namespace Tags::ID3v2Tag
{

bool IsFrame(const CFrame& frame, const char* szID)
{
    return std::strcmp(frame.GetID(), szID) == 0;
}

CTextFrame* AsTextFrame(const std::unique_ptr<CFrame>& pFrame)
{
    return dynamic_cast<CTextFrame*>(pFrame.get());
}

CTextFrame* FindTextFrame(const CFrameList& frames, const char* szID)
{
    for (const std::unique_ptr<CFrame>& pFrame : frames)
    {
        CTextFrame* pText = AsTextFrame(pFrame);
        if (pText != nullptr && IsFrame(*pText, szID))
        {
            return pText;
        }
    }
    return nullptr;
}

bool HasFrame(const CFrameList& frames, const char* szID)
{
    for (const std::unique_ptr<CFrame>& pFrame : frames)
    {
        if (IsFrame(*pFrame, szID))
        {
            return true;
        }
    }
    return false;
}

CString FirstValue(const CTextFrame& frame)
{
    // An empty value list yields an empty string rather than calling front() on it.
    return frame.m_values.empty() ? CString() : frame.m_values.front();
}

void SetFirstValue(CTextFrame& frame, const CString& strValue)
{
    if (frame.m_values.empty())
    {
        frame.m_values.push_back(strValue);
    }
    else
    {
        frame.m_values.front() = strValue;
    }
}

void MakeUserText(CTextFrame& frame, const CString& strDescription)
{
    frame.SetID("TXXX");
    // Inserting at the front shifts the old values by one, so the old first value becomes the TXXX
    // text; UserTextToFrame undoes this by dropping value 0.
    frame.m_values.insert(frame.m_values.begin(), strDescription);
}

std::unique_ptr<CTextFrame> NewTextFrame(const char* szID, const CTextFrame& like,
                                         const std::vector<CString>& values)
{
    auto pFrame = std::make_unique<CTextFrame>(szID, like.m_pHeader->m_nVersion);
    pFrame->m_nEncoding = like.m_nEncoding;
    pFrame->m_values = values;
    return pFrame;
}

std::unique_ptr<CTextFrame> NewUserTextFrame(const char* szID, const CTextFrame& like)
{
    auto pFrame = std::make_unique<CUserTextFrame>();
    pFrame->m_pHeader->m_nVersion = like.m_pHeader->m_nVersion;
    pFrame->m_nEncoding = like.m_nEncoding;
    pFrame->m_values = like.m_values;
    pFrame->m_values.insert(pFrame->m_values.begin(), CString(szID));
    return pFrame;
}

CString UserTextDescription(const CFrame& frame)
{
    const auto* pText = dynamic_cast<const CTextFrame*>(&frame);
    // Both checks are needed because the object stays a CTextFrame after MakeUserText, so only the
    // ID tells whether value 0 is a description.
    return pText != nullptr && IsFrame(frame, "TXXX") ? FirstValue(*pText) : CString();
}

void UserTextToFrame(std::unique_ptr<CFrame>& pFrame, const char* szID)
{
    const CTextFrame& userText = *AsTextFrame(pFrame);
    // Skipping one value drops the description; an empty list gives an empty value list instead of
    // starting past the end.
    std::vector<CString> values(userText.m_values.begin() + (userText.m_values.empty() ? 0 : 1),
                                userText.m_values.end());
    // NewTextFrame copies the values before the assignment destroys the old frame that userText
    // refers to.
    pFrame = NewTextFrame(szID, userText, values);
}

} // namespace Tags::ID3v2Tag
