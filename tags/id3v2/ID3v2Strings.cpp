/*
 * Converts between the bytes of ID3v2 text fields and CString in the four encodings. Decoding
 * drops a trailing terminator or a UTF-16 byte order mark and then converts.
 * DecodeTerminatedString first measures a field by scanning for one zero byte, or for an aligned
 * zero pair, and then decodes just those bytes. SplitStrings cuts a buffer into owned copies at
 * runs of zeros, and EncodeString writes a text followed by its terminator.
 */
#include "tags/id3v2/ID3v2Strings.h"

#include "base/CodePage.h"
#include "tags/file/RenderBuffer.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Tags::ID3v2Tag
{

namespace
{

// UTF-16 code units, little-endian unless bBigEndian; a lone last byte counts as a unit with a
// zero high byte. The text ends at its first zero unit.
CString DecodeUtf16(const BYTE* pData, UINT nLength, bool bBigEndian)
{
    std::u16string text;
    // Half the byte count, plus one for an odd trailing byte.
    text.reserve(nLength / 2 + 1);
    UINT i = 0;
    for (; i + 1 < nLength; i += 2)
    {
        const BYTE nFirst = pData[i];
        const BYTE nSecond = pData[i + 1];
        // Bytes 41 00 read little-endian give U+0041; read big-endian they would give U+4100.
        const char16_t ch = bBigEndian ? static_cast<char16_t>((nFirst << 8) | nSecond)
                                       : static_cast<char16_t>((nSecond << 8) | nFirst);
        if (ch == 0)
        {
            // Anything after the first zero unit, such as a following field, is dropped.
            return CString(std::move(text));
        }
        text.push_back(ch);
    }
    // An odd final byte that is non-zero becomes a unit of its own; a zero one adds nothing.
    if (i < nLength && pData[i] != 0)
    {
        text.push_back(static_cast<char16_t>(pData[i]));
    }
    return CString(std::move(text));
}

// A converted text ends at its first zero character, so that writing it back cannot put a
// terminator in the middle of a field.
void CutAtZero(CString& str)
{
    const int nZero = str.Find(u'\0');
    if (nZero >= 0)
    {
        str.Truncate(nZero);
    }
}

} // namespace

UINT GetCharSize(int nEncoding)
{
    // Encoding 2 and any unknown value count as 2, so unknown encodings are scanned for zero
    // pairs.
    return nEncoding == TEXT_ENCODING_ANSI || nEncoding == TEXT_ENCODING_UTF8 ? 1 : 2;
}

void DecodeString(const BYTE* pData, UINT nLength, CString& strOut, int nEncoding,
                  const CodePage::CConverter& codec)
{
    // Emptied first, so the early return and an unknown encoding both leave an empty string.
    strOut.Empty();
    if (pData == nullptr || nLength == 0)
    {
        return;
    }
    switch (nEncoding)
    {
    case TEXT_ENCODING_ANSI:
    case TEXT_ENCODING_UTF8:
    {
        // Only one trailing zero is dropped here; any earlier zeros are cut by CutAtZero after
        // conversion.
        if (pData[nLength - 1] == 0)
        {
            --nLength;
        }
        const std::string_view bytes(reinterpret_cast<const char*>(pData), nLength);
        strOut =
            nEncoding == TEXT_ENCODING_ANSI ? codec.ToWide(bytes) : CodePage::Utf8ToWide(bytes);
        CutAtZero(strOut);
        break;
    }
    case TEXT_ENCODING_UTF16:
    {
        bool bBigEndian = false;
        // FF FE is the little-endian mark; text with no mark at all is also read little-endian.
        if (nLength >= 2 && pData[0] == 0xFF && pData[1] == 0xFE)
        {
            pData += 2;
            nLength -= 2;
        }
        else if (nLength >= 2 && pData[0] == 0xFE && pData[1] == 0xFF)
        {
            // A big-endian mark is honoured; read little-endian, the text would be garbage.
            pData += 2;
            nLength -= 2;
            bBigEndian = true;
        }
        strOut = DecodeUtf16(pData, nLength, bBigEndian);
        break;
    }
    case TEXT_ENCODING_UTF16BE:
        // Encoding 2 has no mark, so its first two bytes are never checked for one.
        strOut = DecodeUtf16(pData, nLength, true);
        break;
    default:
        break;
    }
}

UINT DecodeTerminatedString(const BYTE* pData, UINT nAvailable, CString& strOut, int nEncoding,
                            const CodePage::CConverter& codec)
{
    if (pData == nullptr || nAvailable == 0)
    {
        strOut.Empty();
        return 0;
    }
    // With no terminator, all nAvailable bytes count as consumed, so the caller's offset reaches
    // the end of the body.
    UINT nConsumed = nAvailable;
    if (GetCharSize(nEncoding) == 1)
    {
        for (UINT i = 0; i < nAvailable; ++i)
        {
            if (pData[i] == 0)
            {
                nConsumed = i + 1;
                break;
            }
        }
    }
    else
    {
        // Pairs are checked only at even offsets. In UTF-16, 'A' followed by U+0100 (41 00 00 01)
        // holds a zero pair at offsets 1 and 2 that is not a terminator.
        for (UINT i = 0; i + 1 < nAvailable; i += 2)
        {
            if (pData[i] == 0 && pData[i + 1] == 0)
            {
                nConsumed = i + 2;
                break;
            }
        }
    }
    // The terminator is passed along, and DecodeString drops it.
    DecodeString(pData, nConsumed, strOut, nEncoding, codec);
    return nConsumed;
}

void SplitStrings(const BYTE* pData, UINT nLength, UINT nTerminatorLength, UINT nAlignment,
                  std::vector<_SPLITINFO>& pieces)
{
    pieces.clear();
    // A terminator longer than the input can never match, so the array stays empty.
    if (pData == nullptr || nLength == 0 || nTerminatorLength > nLength)
    {
        return;
    }
    if (nAlignment == 0)
    {
        // Zero would divide by zero in the alignment test below; 1 lets a run start at any
        // position.
        nAlignment = 1;
    }

    auto addPiece = [&pieces, pData](UINT nStart, UINT nEnd)
    {
        _SPLITINFO piece;
        piece.nLength = nEnd - nStart;
        if (piece.nLength > 0)
        {
            piece.pData = std::make_unique<BYTE[]>(piece.nLength);
            std::copy(pData + nStart, pData + nEnd, piece.pData.get());
        }
        pieces.push_back(std::move(piece));
    };

    UINT nPieceStart = 0;
    UINT nMatched = 0;
    UINT nMatchStart = 0;
    for (UINT i = 0; i < nLength; ++i)
    {
        // With a zero-length terminator the loop stops at once, and the whole input becomes one
        // piece.
        if (nTerminatorLength == 0)
        {
            break;
        }
        if (pData[i] != 0)
        {
            // A non-zero byte breaks a partial run of zeros.
            nMatched = 0;
            continue;
        }
        if (nMatched == 0)
        {
            // A run may only start on the alignment grid of the current piece. With alignment 2
            // and the piece starting at 0, a zero at offset 3 is skipped.
            if ((i - nPieceStart) % nAlignment != 0)
            {
                continue;
            }
            nMatchStart = i;
        }
        if (++nMatched == nTerminatorLength)
        {
            // The piece ends before the terminator, and the next one starts after the terminator's
            // last byte.
            addPiece(nPieceStart, nMatchStart);
            nPieceStart = i + 1;
            nMatched = 0;
        }
    }
    // An unfinished run of zeros at the end is left out of the last piece: 41 00 with a 2-byte
    // terminator and alignment 1 gives one piece holding 41.
    addPiece(nPieceStart, nMatched > 0 ? nMatchStart : nLength);
}

void EncodeString(CRenderBuffer& buffer, const CString& str, int nEncoding)
{
    if (str.IsEmpty())
    {
        // An empty UTF-16 string keeps its byte order mark: ID3v2.3 requires it, and readers
        // built on that rule drop the whole frame without it.
        if (nEncoding == TEXT_ENCODING_UTF16)
        {
            buffer.AppendByte(0xFF);
            buffer.AppendByte(0xFE);
        }
        // Grow adds GetCharSize bytes for the terminator of the empty string.
        buffer.Grow(GetCharSize(nEncoding));
        return;
    }
    switch (nEncoding)
    {
    case TEXT_ENCODING_ANSI:
    case TEXT_ENCODING_UTF8:
    {
        const std::string bytes = nEncoding == TEXT_ENCODING_ANSI
                                      ? buffer.GetCodec().FromWide(str.str())
                                      : CodePage::WideToUtf8(str.str());
        // A conversion that yields no bytes writes nothing, not even a terminator.
        if (bytes.empty())
        {
            return;
        }
        buffer.Append(bytes.data(), static_cast<UINT>(bytes.size()));
        buffer.AppendByte(0);
        break;
    }
    case TEXT_ENCODING_UTF16:
    {
        // A string that already starts with U+FEFF gets no second mark; the loop writes that unit
        // as FF FE.
        if (str.GetAt(0) != u'\xFEFF')
        {
            buffer.AppendByte(0xFF);
            buffer.AppendByte(0xFE);
        }
        const UINT nUnits = static_cast<UINT>(str.GetLength());
        // Keeps nUnits * 2 + 2 from overflowing UINT.
        if (nUnits > (std::numeric_limits<UINT>::max() - 2) / 2)
        {
            throw std::length_error("text beyond 4 GiB");
        }
        // The loop fills only the first nUnits * 2 bytes; the last two are the terminator's slot.
        BYTE* pDest = buffer.Append(nUnits * 2 + 2);
        for (UINT i = 0; i < nUnits; ++i)
        {
            const char16_t ch = str.GetAt(static_cast<int>(i));
            pDest[2 * i] = static_cast<BYTE>(ch & 0xFF);
            pDest[2 * i + 1] = static_cast<BYTE>(ch >> 8);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace Tags::ID3v2Tag
