/*
 * Reads and writes the field layouts that several frame bodies share. Parsing fills the caller's
 * outputs and leaves them unchanged when the bytes are too short. Rendering appends to a
 * CRenderBuffer in the same field order the parser reads. Described text is built from the
 * language and string helpers, and both strings are written in the encoding GetRenderEncoding
 * gives, so the encoding byte always matches the strings.
 */
#include "tags/id3v2/FrameFields.h"

#include "tags/file/RenderBuffer.h"
#include "tags/id3v2/ID3v2Strings.h"
#include "tags/id3v2/SyncSafe.h"

#include <cstring>
#include <limits>
#include <vector>

namespace Tags::ID3v2Tag
{

void ParseDescribedText(const BYTE* pData, UINT nLength, int& nEncoding,
                        char (&szLanguage)[LANGUAGE_SIZE + 1], CString& strDescription,
                        CString& strText, const CodePage::CConverter& codec)
{
    if (pData == nullptr || nLength < 1 + LANGUAGE_SIZE + 1)
    {
        return;
    }
    // Encoding and language are stored before the string count is checked, so a body with fewer
    // than two strings still updates them while description and text keep their old values.
    nEncoding = pData[0];
    ParseLanguage(pData + 1, szLanguage);
    const UINT nCharSize = GetCharSize(nEncoding);
    std::vector<_SPLITINFO> pieces;
    SplitStrings(pData + 1 + LANGUAGE_SIZE, nLength - 1 - LANGUAGE_SIZE, nCharSize, nCharSize,
                 pieces);
    if (pieces.size() < 2)
    {
        return;
    }
    DecodeString(pieces[0].pData.get(), pieces[0].nLength, strDescription, nEncoding, codec);
    DecodeString(pieces[1].pData.get(), pieces[1].nLength, strText, nEncoding, codec);
}

void RenderDescribedText(CRenderBuffer& buffer, int nEncoding,
                         const char (&szLanguage)[LANGUAGE_SIZE + 1], const CString& strDescription,
                         const CString& strText)
{
    // The byte written and both strings use the same mapped encoding, so a frame holding any other
    // encoding is written as UTF-16 with an encoding byte of 1.
    const int nRenderEncoding = GetRenderEncoding(nEncoding);
    buffer.AppendByte(static_cast<BYTE>(nRenderEncoding));
    RenderLanguage(buffer, szLanguage);
    EncodeString(buffer, strDescription, nRenderEncoding);
    EncodeString(buffer, strText, nRenderEncoding);
}

void ParseLanguage(const BYTE* pField, char (&szLanguage)[LANGUAGE_SIZE + 1])
{
    // Clearing all four bytes terminates a language shorter than three bytes: bytes 'e', 'n', 0
    // give "en".
    std::memset(szLanguage, 0, sizeof(szLanguage));
    for (UINT i = 0; i < LANGUAGE_SIZE && pField[i] != 0; ++i)
    {
        szLanguage[i] = static_cast<char>(pField[i]);
    }
}

void RenderLanguage(CRenderBuffer& buffer, const char (&szLanguage)[LANGUAGE_SIZE + 1])
{
    BYTE* pDest = buffer.Append(LANGUAGE_SIZE);
    for (UINT i = 0; i < LANGUAGE_SIZE && szLanguage[i] != '\0'; ++i)
    {
        pDest[i] = static_cast<BYTE>(szLanguage[i]);
    }
}

void CopyLanguage(char (&szDest)[LANGUAGE_SIZE + 1], const char (&szSource)[LANGUAGE_SIZE + 1])
{
    // A zero within the first three characters marks a short language, so "en" is replaced by
    // DEFAULT_LANGUAGE.
    const bool bWhole = std::memchr(szSource, '\0', LANGUAGE_SIZE) == nullptr;
    std::memcpy(szDest, bWhole ? szSource : DEFAULT_LANGUAGE, LANGUAGE_SIZE);
    szDest[LANGUAGE_SIZE] = '\0';
}

UINT ReadCounter(const BYTE* pData, UINT nLength)
{
    unsigned long long nValue = 0;
    for (UINT i = 0; i < nLength; ++i)
    {
        // The check runs after each byte. A value no larger than UINT max still fits in 64 bits
        // after shifting by 8, so bytes 01 00 00 00 00 return UINT max instead of wrapping. An
        // nLength of 0 gives 0.
        nValue = (nValue << 8) | pData[i];
        if (nValue > std::numeric_limits<UINT>::max())
        {
            return std::numeric_limits<UINT>::max();
        }
    }
    return static_cast<UINT>(nValue);
}

void RenderCounter(CRenderBuffer& buffer, UINT nCounter)
{
    WriteUInt32(buffer.Append(COUNTER_SIZE), nCounter);
}

int GetRenderEncoding(int nEncoding)
{
    switch (nEncoding)
    {
    case TEXT_ENCODING_ANSI:
    case TEXT_ENCODING_UTF16:
    case TEXT_ENCODING_UTF8:
        return nEncoding;
    default:
        return TEXT_ENCODING_UTF16;
    }
}

} // namespace Tags::ID3v2Tag
