// samplegen FOLDER: writes a handful of short MPEG audio files with a variety of tags (ID3v1,
// ID3v1.1, ID3v2.3 and 2.4 in several text encodings, none at all) for trying the program out.
// The audio is silence in valid MPEG frames; the tags are written by the tag library itself.
#include "base/File.h"
#include "base/Path.h"
#include "base/String.h"
#include "tags/file/MpegFile.h"
#include "tags/file/SaveJournal.h"
#include "tags/id3v1/ID3v1.h"
#include "tags/id3v2/ID3v2.h"
#include "tags/id3v2/ID3v2Header.h"
#include "tags/id3v2/frames/CommentsFrame.h"
#include "tags/id3v2/frames/TextFrame.h"
#include "tools/common/ToolOptions.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

// One file to write: its name, the tag texts (a null title means no tag at all), the ID3v2 version
// and text encoding, whether an ID3v1 tag is added, and the shape of the silent audio.
struct tagSAMPLE
{
    const char* pszFile;
    const char16_t* pszTitle;
    const char16_t* pszArtist;
    const char16_t* pszAlbum;
    const char16_t* pszYear;
    // Zero leaves the track out of the ID3v2 tag; the ID3v1 tag stores it as given.
    int nTrack;
    // Used only as the ID3v1 genre number; the ID3v2 tag gets no genre frame.
    int nGenre;
    const char16_t* pszComment;
    int nID3v2Version; // 0: no ID3v2 tag
    int nTextEncoding; // of the ID3v2 text frames
    bool bID3v1;
    int nBitrateIndex; // MPEG-1 Layer III: 9 = 128 kbit/s, 5 = 64, 11 = 192
    bool bMono;
    // Count of identical frames; with the 417-byte frame of index 9, 380 frames make 158460 bytes.
    int nFrames;
};

// Encoding 3 is paired only with version 4 here, and the rows with non-ASCII text use encoding 1
// or 3; the untagged row needs only its file name and audio fields.
const tagSAMPLE kSamples[] = {
    {"01 Morning Light.mp3", u"Morning Light", u"The Lanterns", u"Harbour Songs", u"2004", 1, 12,
     u"Recorded live", 3, 1, true, 9, false, 380},
    {"02 Tidewater.mp3", u"Tidewater", u"The Lanterns", u"Harbour Songs", u"2004", 2, 12, u"", 3, 1,
     true, 9, false, 260},
    {"03 Paper Boats.mp3", u"Paper Boats", u"The Lanterns", u"Harbour Songs", u"2004", 3, 12, u"",
     4, 3, false, 11, false, 300},
    {"Allegro in D.mp3", u"Allegro in D", u"Ensemble Nord", u"Chamber Works", u"1998", 4, 32,
     u"Second movement", 4, 1, true, 11, false, 420},
    {"Caf\u00e9 du Matin.mp3", u"Caf\u00e9 du Matin", u"\u00c9lodie Marchand", u"Rues", u"2011", 7,
     13, u"Chanson", 3, 1, false, 9, false, 240},
    {"Nocturne.mp3", u"Nocturne", u"\u0410\u043d\u043d\u0430 \u0411\u0435\u043b\u043e\u0432\u0430",
     u"\u041d\u043e\u0447\u044c", u"2019", 2, 24, u"", 4, 3, false, 9, false, 200},
    {"old_tape_07.mp3", u"Old Tape Seven", u"Unknown Artist", u"Attic Finds", u"1987", 7, 0,
     u"ID3v1.1 only", 0, 0, true, 5, true, 500},
    {"radio_interview.mp3", u"Radio Interview", u"Station KQ", u"", u"2022", 0, 101, u"Spoken word",
     3, 0, false, 5, true, 350},
    {"untagged_field_recording.mp3", nullptr, nullptr, nullptr, nullptr, 0, 255, nullptr, 0, 0,
     false, 9, false, 180},
    {"Voyage (Extended Mix).mp3", u"Voyage (Extended Mix)", u"Northbound", u"Voyage EP", u"2016", 1,
     52, u"Club edit", 4, 1, true, 11, false, 460},
};

// MPEG-1 Layer III frames of silence at 44100 Hz.
std::string MakeAudio(int nBitrateIndex, bool bMono, int nFrames)
{
    static const int kBitrates[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                    112, 128, 160, 192, 224, 256, 320};
    // Frame length in bytes, rounded down with no padding byte: index 9 gives 144 * 128 * 1000 /
    // 44100 = 417.
    const int nLength = 144 * kBitrates[nBitrateIndex] * 1000 / 44100;
    std::string frame(static_cast<size_t>(nLength), '\0');
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFB);
    // The bitrate index fills the high four bits of the third header byte; the zero low bits keep
    // the 44100 Hz rate and the unpadded length above.
    frame[2] = static_cast<char>(nBitrateIndex << 4);
    // bMono picks the channel mode in the fourth header byte; every byte after the four-byte
    // header stays zero.
    frame[3] = static_cast<char>(bMono ? 0xC0 : 0x40);
    std::string audio;
    for (int i = 0; i < nFrames; ++i)
        audio += frame;
    return audio;
}

void AddText(Tags::ID3v2Tag::CID3v2& tag, const char* szID, const char16_t* pszText)
{
    // Null and empty texts add no frame, so absent fields leave no empty frames behind.
    if (!pszText || !*pszText)
        return;
    // The frame takes the header's version, so WriteSample sets the version before adding any
    // text.
    auto pFrame = std::make_unique<Tags::ID3v2Tag::CTextFrame>(szID, tag.m_pHeader->m_nVersion);
    pFrame->SetValues({CString(pszText)});
    tag.AddTail(std::move(pFrame));
}

bool WriteSample(const std::filesystem::path& folder, const tagSAMPLE& sample)
{
    // Names are UTF-8, as the file system's names are here.
    const std::filesystem::path path = folder / std::string(sample.pszFile);
    {
        // The inner scope closes the stream before CMpegFile opens the same file; a rerun replaces
        // an earlier sample rather than adding to it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << MakeAudio(sample.nBitrateIndex, sample.bMono, sample.nFrames);
        if (!out)
            return false;
    }
    // A null title marks the untagged sample, which stays bare audio.
    if (!sample.pszTitle)
        return true;

    Tags::CMpegFile file(Path::FromNative(path.native()), FALSE);
    UINT nFlags = 0;
    if (sample.nID3v2Version)
    {
        Tags::ID3v2Tag::CID3v2* pTag = file.GetID3v2(TRUE);
        pTag->m_pHeader->m_nVersion = sample.nID3v2Version;
        pTag->m_nTextEncoding = sample.nTextEncoding;
        AddText(*pTag, "TIT2", sample.pszTitle);
        AddText(*pTag, "TPE1", sample.pszArtist);
        AddText(*pTag, "TALB", sample.pszAlbum);
        // ID3v2.4 keeps the year in TDRC, ID3v2.3 in TYER.
        AddText(*pTag, sample.nID3v2Version == 4 ? "TDRC" : "TYER", sample.pszYear);
        if (sample.nTrack)
        {
            // Kept in a local so its pointer stays good through the AddText call.
            const std::u16string track =
                CString::FromUtf8(std::to_string(sample.nTrack)).GetString();
            AddText(*pTag, "TRCK", track.c_str());
        }
        if (sample.pszComment && *sample.pszComment)
        {
            auto pComment = std::make_unique<Tags::ID3v2Tag::CCommentsFrame>();
            pComment->m_strText = CString(sample.pszComment);
            pTag->AddTail(std::move(pComment));
        }
        nFlags |= Tags::TAG_ID3V2;
    }
    if (sample.bID3v1)
    {
        Tags::ID3v1Tag::CID3v1* pTag = file.GetID3v1(TRUE);
        pTag->SetTitle(CString(sample.pszTitle));
        pTag->SetArtist(CString(sample.pszArtist));
        pTag->SetAlbum(CString(sample.pszAlbum));
        pTag->SetYear(CString(sample.pszYear));
        // The ID3v1 setters run for every field, so empty texts are written too.
        pTag->SetComment(CString(sample.pszComment));
        pTag->m_nTrack = sample.nTrack;
        pTag->m_nGenre = sample.nGenre;
        nFlags |= Tags::TAG_ID3V1;
    }
    // Only CFileException becomes a failure; any other exception leaves WriteSample.
    try
    {
        return file.SaveTags(nFlags) != FALSE;
    }
    catch (const CFileException&)
    {
        return false;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    static const char kUsage[] =
        "usage: samplegen [--] FOLDER\n"
        "Writes a handful of short MP3 files with a variety of tags into FOLDER (made when\n"
        "missing), for trying the program out.\n";
    std::vector<std::string> operands;
    if (const int nExit = ToolOptions::ReadOperands(argc, argv, "samplegen", kUsage, 1, operands);
        nExit >= 0)
        return nExit;
    // A save in place that a killed run left half done is put back before any file is touched.
    Tags::RecoverInterruptedSaves();
    const std::filesystem::path folder(operands[0]);
    std::error_code error;
    // A failure to create the folder is not reported here; it shows up as each sample failing to
    // write.
    std::filesystem::create_directories(folder, error);
    int nFailed = 0;
    for (const tagSAMPLE& sample : kSamples)
    {
        // A failed sample is reported and counted, and the rest are still written.
        if (!WriteSample(folder, sample))
        {
            std::fprintf(stderr, "samplegen: could not write %s\n", sample.pszFile);
            ++nFailed;
        }
    }
    return nFailed ? 1 : 0;
}
