/*
 * Holds what the show command's two outputs share: frame classification, frame names, and names
 * for MPEG versions, channel modes, genres and picture types. It also writes one file's JSON
 * record. WriteShowJson builds one object with path, tags, id3v1, id3v2 and audio, writing null
 * for each part the file lacks. WriteShowJsonError writes the record of a file that could not be
 * opened, with only path and error. The writer is passed in, and the caller clears it before each
 * record.
 */
#include "cli/ShowJson.h"

#include "base/JsonWriter.h"
#include "tags/file/MpegFile.h"
#include "tags/id3v1/ID3v1.h"
#include "tags/id3v1/ID3v1Genres.h"
#include "tags/id3v2/FrameCatalogue.h"
#include "tags/id3v2/ID3v2.h"
#include "tags/id3v2/ID3v2Header.h"
#include "tags/id3v2/frames/CommentsFrame.h"
#include "tags/id3v2/frames/PictureFrame.h"
#include "tags/id3v2/frames/PlayCounterFrame.h"
#include "tags/id3v2/frames/PopularimeterFrame.h"
#include "tags/id3v2/frames/PrivateFrame.h"
#include "tags/id3v2/frames/TermOfUseFrame.h"
#include "tags/id3v2/frames/TextFrame.h"
#include "tags/id3v2/frames/UnknowFrame.h"
#include "tags/id3v2/frames/UnsynchronizedLyricsFrame.h"
#include "tags/id3v2/frames/UrlLinkFrame.h"
#include "tags/id3v2/frames/UserTextFrame.h"
#include "tags/id3v2/frames/UserUrlLinkFrame.h"
#include "tags/mpeg/MpegProperties.h"

#include <cstring>

using namespace Tags;
using namespace Tags::ID3v2Tag;

ESHOWFRAMEKIND GetShowFrameKind(const CFrame& frame)
{
    // Derived classes before their bases.
    if (dynamic_cast<const CUserTextFrame*>(&frame))
        return SHOW_FRAME_USER_TEXT;
    // A user text frame would also match here, so this test must stay after the one above; the
    // same holds for the two URL tests.
    if (dynamic_cast<const CTextFrame*>(&frame))
        return SHOW_FRAME_TEXT;
    if (dynamic_cast<const CCommentsFrame*>(&frame))
        return SHOW_FRAME_COMMENT;
    if (dynamic_cast<const CUnsynchronizedLyricsFrame*>(&frame))
        return SHOW_FRAME_LYRICS;
    if (dynamic_cast<const CUserUrlLinkFrame*>(&frame))
        return SHOW_FRAME_USER_URL;
    if (dynamic_cast<const CUrlLinkFrame*>(&frame))
        return SHOW_FRAME_URL;
    if (dynamic_cast<const CPictureFrame*>(&frame))
        return SHOW_FRAME_PICTURE;
    if (dynamic_cast<const CPlayCounterFrame*>(&frame))
        return SHOW_FRAME_PLAY_COUNTER;
    if (dynamic_cast<const CPopularimeterFrame*>(&frame))
        return SHOW_FRAME_POPULARIMETER;
    if (dynamic_cast<const CPrivateFrame*>(&frame))
        return SHOW_FRAME_PRIVATE;
    if (dynamic_cast<const CTermOfUseFrame*>(&frame))
        return SHOW_FRAME_TERMS_OF_USE;
    // Any class not tested above, unknown frames included, falls back to binary.
    return SHOW_FRAME_BINARY;
}

const char* GetShowFrameKindName(ESHOWFRAMEKIND kind)
{
    // Indexed directly by kind with no bounds check, so the order must follow ESHOWFRAMEKIND's
    // enumerators.
    static const char* const kNames[] = {
        "text",    "user_text",    "comment",       "lyrics",  "url",          "user_url",
        "picture", "play_counter", "popularimeter", "private", "terms_of_use", "binary",
    };
    return kNames[kind];
}

const char* GetShowFrameName(const CFrame& frame)
{
    const char* szID = frame.GetID();
    // A three-character ID is mapped with MapV22FrameID before the lookup, and one that has no
    // mapping gets nullptr.
    if (std::strlen(szID) == 3)
    {
        const char* szMapped = MapV22FrameID(szID);
        return szMapped ? GetFrameDescription(szMapped) : nullptr;
    }
    return GetFrameDescription(szID);
}

// Only picture, private and unknown frames report a size; every other frame gives 0.
unsigned long long GetShowFrameDataSize(const CFrame& frame)
{
    if (const auto* pPicture = dynamic_cast<const CPictureFrame*>(&frame))
        return pPicture->GetDataSize();
    if (const auto* pPrivate = dynamic_cast<const CPrivateFrame*>(&frame))
        return pPrivate->GetDataSize();
    if (const auto* pUnknown = dynamic_cast<const CUnknowFrame*>(&frame))
        return pUnknown->m_nDataSize;
    return 0;
}

const char* GetMpegVersionText(int nVersion)
{
    // 0 gives "1", 1 gives "2" and any other value "2.5".
    return nVersion == 0 ? "1" : nVersion == 1 ? "2" : "2.5";
}

const char* GetChannelModeName(int nChannelMode)
{
    static const char* const kNames[] = {"stereo", "joint stereo", "dual channel",
                                         "single channel"};
    // Masking with 3 keeps the index within the four names for any int.
    return kNames[nChannelMode & 3];
}

const char16_t* GetID3v1GenreName(int nGenre)
{
    using namespace Tags::ID3v1Tag;
    // A negative number, or one at or past ID3v1GenreCount, gives nullptr, which the outputs show
    // as null or leave out.
    return nGenre >= 0 && nGenre < ID3v1GenreCount ? ID3v1Genres[nGenre] : nullptr;
}

const char16_t* GetPictureTypeName(int nPictureType)
{
    return nPictureType >= 0 && nPictureType < PictureTypeCount ? PictureTypeNames[nPictureType]
                                                                : nullptr;
}

namespace
{

void StringOrNull(CJsonWriter& json, const char16_t* psz)
{
    if (psz)
        json.String(std::u16string_view(psz));
    else
        json.Null();
}

// The ID3v2 language code as written; its bytes are Latin-1.
void Language(CJsonWriter& json, const char* szLanguage)
{
    // Copies at most three bytes and stops at a NUL. The unsigned cast maps each Latin-1 byte to
    // the same UTF-16 code unit, so "eng" gives three units and an empty code gives "".
    std::u16string_view::value_type buf[4] = {};
    size_t n = 0;
    for (; n < 3 && szLanguage[n]; ++n)
        buf[n] = static_cast<unsigned char>(szLanguage[n]);
    json.String(std::u16string_view(buf, n));
}

// Writes values from nFirst onward; the values before it are not written.
void Values(CJsonWriter& json, const std::vector<CString>& values, size_t nFirst)
{
    json.BeginArray();
    for (size_t i = nFirst; i < values.size(); ++i)
        json.String(values[i]);
    json.EndArray();
}

void WriteFrame(CJsonWriter& json, const CFrame& frame)
{
    json.BeginObject();
    json.Key("id");
    json.Utf8String(frame.GetID());
    json.Key("name");
    // nullptr from GetShowFrameName becomes a JSON null.
    if (const char* szName = GetShowFrameName(frame))
        json.Utf8String(szName);
    else
        json.Null();
    const ESHOWFRAMEKIND kind = GetShowFrameKind(frame);
    json.Key("type");
    json.Utf8String(GetShowFrameKindName(kind));
    switch (kind)
    {
    case SHOW_FRAME_TEXT:
        json.Key("values");
        Values(json, static_cast<const CTextFrame&>(frame).m_values, 0);
        break;
    case SHOW_FRAME_USER_TEXT:
    {
        const auto& text = static_cast<const CUserTextFrame&>(frame);
        json.Key("description");
        // The first value serves as the description, or an empty string when there are no values.
        // The values array then starts at index 1.
        json.String(text.m_values.empty() ? CString() : text.m_values.front());
        json.Key("values");
        Values(json, text.m_values, 1);
        break;
    }
    case SHOW_FRAME_COMMENT:
    case SHOW_FRAME_LYRICS:
    {
        const auto& text = static_cast<const CDescribedTextFrame&>(frame);
        json.Key("language");
        Language(json, text.m_szLanguage);
        json.Key("description");
        json.String(text.m_strDescription);
        json.Key("text");
        json.String(text.m_strText);
        break;
    }
    case SHOW_FRAME_URL:
        json.Key("url");
        json.String(static_cast<const CUrlLinkFrame&>(frame).m_strUrl);
        break;
    case SHOW_FRAME_USER_URL:
    {
        const auto& url = static_cast<const CUserUrlLinkFrame&>(frame);
        json.Key("description");
        json.String(url.m_strDescription);
        json.Key("url");
        json.String(url.m_strUrl);
        break;
    }
    case SHOW_FRAME_PICTURE:
    {
        const auto& picture = static_cast<const CPictureFrame&>(frame);
        json.Key("mime_type");
        json.String(picture.m_strMimeType);
        json.Key("picture_type");
        json.Int(picture.m_nPictureType);
        json.Key("picture_type_name");
        StringOrNull(json, GetPictureTypeName(picture.m_nPictureType));
        json.Key("description");
        json.String(picture.m_strDescription);
        json.Key("size");
        json.Int(picture.GetDataSize());
        break;
    }
    case SHOW_FRAME_PLAY_COUNTER:
        json.Key("counter");
        json.Int(static_cast<const CPlayCounterFrame&>(frame).m_nCounter);
        break;
    case SHOW_FRAME_POPULARIMETER:
    {
        const auto& popularimeter = static_cast<const CPopularimeterFrame&>(frame);
        json.Key("email");
        json.String(popularimeter.m_strEmail);
        json.Key("rating");
        json.Int(popularimeter.m_nRating);
        json.Key("counter");
        json.Int(popularimeter.m_nCounter);
        break;
    }
    case SHOW_FRAME_PRIVATE:
    {
        const auto& data = static_cast<const CPrivateFrame&>(frame);
        json.Key("owner");
        json.String(data.m_strOwner);
        json.Key("size");
        json.Int(data.GetDataSize());
        break;
    }
    case SHOW_FRAME_TERMS_OF_USE:
    {
        const auto& terms = static_cast<const CTermOfUseFrame&>(frame);
        json.Key("language");
        Language(json, terms.m_szLanguage);
        json.Key("text");
        json.String(terms.m_strText);
        break;
    }
    case SHOW_FRAME_BINARY:
        json.Key("size");
        // The unsigned size is cast to long long for Int.
        json.Int(static_cast<long long>(GetShowFrameDataSize(frame)));
        break;
    }
    json.EndObject();
}

void WriteID3v1(CJsonWriter& json, const ID3v1Tag::CID3v1& tag)
{
    json.BeginObject();
    json.Key("title");
    json.String(tag.GetTitle());
    json.Key("artist");
    json.String(tag.GetArtist());
    json.Key("album");
    json.String(tag.GetAlbum());
    json.Key("year");
    json.String(tag.GetYear());
    json.Key("comment");
    json.String(tag.GetComment());
    json.Key("track");
    // A track of 0 is written as null.
    if (tag.m_nTrack > 0)
        json.Int(tag.m_nTrack);
    else
        json.Null();
    json.Key("genre");
    json.Int(tag.m_nGenre);
    json.Key("genre_name");
    StringOrNull(json, GetID3v1GenreName(tag.m_nGenre));
    json.EndObject();
}

void WriteID3v2(CJsonWriter& json, const CID3v2& tag)
{
    json.BeginObject();
    json.Key("version");
    json.Int(tag.m_pHeader->m_nVersion);
    json.Key("valid");
    json.Bool(tag.m_bValid);
    json.Key("size");
    json.Int(tag.m_pHeader->m_nSize);
    json.Key("frames");
    json.BeginArray();
    for (const auto& pFrame : tag.m_frames)
        WriteFrame(json, *pFrame);
    json.EndArray();
    json.EndObject();
}

void WriteAudio(CJsonWriter& json, const CMpegProperties& properties)
{
    json.BeginObject();
    json.Key("length");
    json.Int(properties.GetLength());
    json.Key("bitrate");
    json.Int(properties.GetBitrate());
    json.Key("sample_rate");
    json.Int(properties.GetSampleRate());
    json.Key("channel_mode");
    json.Utf8String(GetChannelModeName(properties.m_nChannelMode));
    json.Key("channels");
    json.Int(properties.GetChannels());
    json.Key("mpeg_version");
    json.Utf8String(GetMpegVersionText(properties.m_nVersion));
    json.Key("layer");
    json.Int(properties.m_nLayer);
    json.Key("vbr");
    json.Bool(properties.m_bVbr);
    json.EndObject();
}

} // namespace

void WriteShowJson(CJsonWriter& json, const CString& strPath, CMpegFile& file)
{
    const ID3v1Tag::CID3v1* pID3v1 = file.GetID3v1(FALSE);
    const CID3v2* pID3v2 = file.GetID3v2(FALSE);
    const auto* pProperties = dynamic_cast<const CMpegProperties*>(file.GetAudioProperties());

    json.BeginObject();
    json.Key("path");
    json.String(strPath);
    json.Key("tags");
    json.BeginArray();
    if (pID3v1)
        json.Utf8String("ID3v1");
    if (pID3v2)
    {
        // The version is masked to 0..7 so it stays one digit; version 4 gives "ID3v2.4", and the
        // trailing 0 ends the string.
        const char szName[] = {'I',
                               'D',
                               '3',
                               'v',
                               '2',
                               '.',
                               static_cast<char>('0' + (pID3v2->m_pHeader->m_nVersion & 7)),
                               0};
        json.Utf8String(szName);
    }
    json.EndArray();
    json.Key("id3v1");
    if (pID3v1)
        WriteID3v1(json, *pID3v1);
    else
        json.Null();
    json.Key("id3v2");
    if (pID3v2)
        WriteID3v2(json, *pID3v2);
    else
        json.Null();
    json.Key("audio");
    // Same test as the plain output: no MPEG properties, or a sample rate of 0, gives null.
    if (pProperties && pProperties->GetSampleRate() > 0)
        WriteAudio(json, *pProperties);
    else
        json.Null();
    json.EndObject();
}

// The error record has only path and error, with none of the keys of a full record.
void WriteShowJsonError(CJsonWriter& json, const CString& strPath, const CString& strReason)
{
    json.BeginObject();
    json.Key("path");
    json.String(strPath);
    json.Key("error");
    json.String(strReason);
    json.EndObject();
}
