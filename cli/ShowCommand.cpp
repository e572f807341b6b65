/*
 * Implements the show command, which prints each file's tags and MPEG audio properties as indented
 * text or, with --json, as one JSON object per line. The plain-text helpers flatten each value
 * onto one line. DescribeFrame sorts frames with GetShowFrameKind from ShowJson.cpp, so both
 * outputs classify frames the same way. RunShow opens each path in turn and writes its record.
 * When a file cannot be opened, it flushes the output and then reports the failure.
 */
#include "base/JsonWriter.h"
#include "base/Path.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "cli/CliPath.h"
#include "cli/ShowJson.h"
#include "tags/file/MpegFile.h"
#include "tags/id3v1/ID3v1.h"
#include "tags/id3v2/ID3v2.h"
#include "tags/id3v2/ID3v2Header.h"
#include "tags/id3v2/frames/CommentsFrame.h"
#include "tags/id3v2/frames/PictureFrame.h"
#include "tags/id3v2/frames/PlayCounterFrame.h"
#include "tags/id3v2/frames/PopularimeterFrame.h"
#include "tags/id3v2/frames/PrivateFrame.h"
#include "tags/id3v2/frames/TermOfUseFrame.h"
#include "tags/id3v2/frames/TextFrame.h"
#include "tags/id3v2/frames/UserTextFrame.h"
#include "tags/id3v2/frames/UserUrlLinkFrame.h"
#include "tags/mpeg/MpegProperties.h"

#include <ostream>
#include <string>

using namespace Tags;
using namespace Tags::ID3v2Tag;

namespace
{

const tagCLIOPTION kShowOptions[] = {
    {"--json", nullptr, "one JSON object per file, one per line (schema: tagwright-cli(1))"},
};

// A value on one line: line breaks and other control characters are shown escaped.
std::string OneLine(const CString& str)
{
    // Works on the UTF-8 bytes. Bytes of 0x80 and above pass through because of the unsigned cast.
    // "a\nb" becomes "a\\nb", tab is kept, and any other byte below 0x20 becomes '?'.
    std::string strOut;
    for (const char c : str.ToUtf8())
    {
        if (c == '\n')
            strOut += "\\n";
        else if (c == '\r')
            strOut += "\\r";
        else if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            strOut += '?';
        else
            strOut += c;
    }
    return strOut;
}

std::string Quoted(const CString& str)
{
    // Quotes inside the value are not escaped; the quotes only mark where the value begins and
    // ends.
    return '"' + OneLine(str) + '"';
}

std::string Language(const char* szLanguage)
{
    // The language bytes are read as UTF-8 here, then flattened like any other value.
    return OneLine(CString::FromUtf8(std::string(szLanguage)));
}

std::string JoinValues(const std::vector<CString>& values, size_t nFirst)
{
    // nFirst skips leading values; for {"a","b","c"} with nFirst 1 the result is "b | c".
    std::string strOut;
    for (size_t i = nFirst; i < values.size(); ++i)
    {
        if (i > nFirst)
            strOut += " | ";
        strOut += OneLine(values[i]);
    }
    return strOut;
}

// What a frame holds, after its ID and name.
std::string DescribeFrame(const CFrame& frame)
{
    // Each static_cast below relies on GetShowFrameKind having matched that class by dynamic_cast.
    switch (GetShowFrameKind(frame))
    {
    case SHOW_FRAME_TEXT:
        return JoinValues(static_cast<const CTextFrame&>(frame).m_values, 0);
    case SHOW_FRAME_USER_TEXT:
    {
        const auto& text = static_cast<const CUserTextFrame&>(frame);
        return Quoted(text.GetDescription()) + ": " + JoinValues(text.m_values, 1);
    }
    case SHOW_FRAME_COMMENT:
    // Comments and lyrics are shown through their shared CDescribedTextFrame base.
    case SHOW_FRAME_LYRICS:
    {
        const auto& text = static_cast<const CDescribedTextFrame&>(frame);
        return "[" + Language(text.m_szLanguage) + "] " + Quoted(text.m_strDescription) + ": " +
               OneLine(text.m_strText);
    }
    case SHOW_FRAME_URL:
        return OneLine(static_cast<const CUrlLinkFrame&>(frame).m_strUrl);
    case SHOW_FRAME_USER_URL:
    {
        const auto& url = static_cast<const CUserUrlLinkFrame&>(frame);
        return Quoted(url.m_strDescription) + ": " + OneLine(url.m_strUrl);
    }
    case SHOW_FRAME_PICTURE:
    {
        const auto& picture = static_cast<const CPictureFrame&>(frame);
        // A type outside the known names gives nullptr, and then the parenthesised name is left
        // out.
        const char16_t* pszType = GetPictureTypeName(picture.m_nPictureType);
        return OneLine(picture.m_strMimeType) + ", type " + std::to_string(picture.m_nPictureType) +
               (pszType ? " (" + CString(pszType).ToUtf8() + ")" : std::string()) + ", " +
               Quoted(picture.m_strDescription) + ", " + std::to_string(picture.GetDataSize()) +
               " bytes";
    }
    case SHOW_FRAME_PLAY_COUNTER:
        return std::to_string(static_cast<const CPlayCounterFrame&>(frame).m_nCounter);
    case SHOW_FRAME_POPULARIMETER:
    {
        const auto& popularimeter = static_cast<const CPopularimeterFrame&>(frame);
        return OneLine(popularimeter.m_strEmail) + ", rating " +
               std::to_string(popularimeter.m_nRating) + ", counter " +
               std::to_string(popularimeter.m_nCounter);
    }
    case SHOW_FRAME_PRIVATE:
    {
        const auto& data = static_cast<const CPrivateFrame&>(frame);
        return OneLine(data.m_strOwner) + ", " + std::to_string(data.GetDataSize()) + " bytes";
    }
    case SHOW_FRAME_TERMS_OF_USE:
    {
        const auto& terms = static_cast<const CTermOfUseFrame&>(frame);
        return "[" + Language(terms.m_szLanguage) + "] " + OneLine(terms.m_strText);
    }
    // Other frames show only a byte count, which is 0 unless GetShowFrameDataSize knows the
    // frame's class.
    case SHOW_FRAME_BINARY:
        break;
    }
    return std::to_string(GetShowFrameDataSize(frame)) + " bytes";
}

void WritePlain(std::ostream& out, const CString& strPath, CMpegFile& file)
{
    // A null pointer means the tag is absent, both here and in the lines below.
    const ID3v1Tag::CID3v1* pID3v1 = file.GetID3v1(FALSE);
    const CID3v2* pID3v2 = file.GetID3v2(FALSE);
    // nullptr when the properties are not MPEG properties; that case is handled like a sample rate
    // of 0.
    const auto* pProperties = dynamic_cast<const CMpegProperties*>(file.GetAudioProperties());

    out << GetPathText(strPath) << "\n  Tags: ";
    // The line reads "none", "ID3v1", "ID3v2.4" or, with both tags, "ID3v1, ID3v2.4".
    if (!pID3v1 && !pID3v2)
        out << "none";
    if (pID3v1)
        out << "ID3v1" << (pID3v2 ? ", " : "");
    if (pID3v2)
        out << "ID3v2." << pID3v2->m_pHeader->m_nVersion;
    out << "\n";

    if (pProperties && pProperties->GetSampleRate() > 0)
    {
        // Length in seconds shown as m:ss. For 245 s, 245 / 60 = 4 and 245 % 60 = 5, which is
        // below 10 and gets a "0": "4:05 (245 s)".
        const int nLength = pProperties->GetLength();
        out << "  Audio: MPEG " << GetMpegVersionText(pProperties->m_nVersion) << " Layer "
            << pProperties->m_nLayer << ", " << pProperties->GetBitrate() << " kbit/s"
            << (pProperties->m_bVbr ? " (VBR)" : "") << ", " << pProperties->GetSampleRate()
            << " Hz, " << GetChannelModeName(pProperties->m_nChannelMode) << " ("
            << pProperties->GetChannels()
            << (pProperties->GetChannels() == 1 ? " channel" : " channels") << "), " << nLength / 60
            << ":" << (nLength % 60 < 10 ? "0" : "") << nLength % 60 << " (" << nLength << " s)\n";
    }
    else
        out << "  Audio: no MPEG audio frame found\n";

    if (pID3v1)
    {
        const char16_t* pszGenre = GetID3v1GenreName(pID3v1->m_nGenre);
        out << "  ID3v1:\n"
            << "    Title:   " << OneLine(pID3v1->GetTitle()) << "\n"
            << "    Artist:  " << OneLine(pID3v1->GetArtist()) << "\n"
            << "    Album:   " << OneLine(pID3v1->GetAlbum()) << "\n"
            << "    Year:    " << OneLine(pID3v1->GetYear()) << "\n"
            << "    Comment: " << OneLine(pID3v1->GetComment()) << "\n"
            << "    Track:   ";
        // A track of 0 leaves the field blank.
        if (pID3v1->m_nTrack > 0)
            out << pID3v1->m_nTrack;
        out << "\n    Genre:   " << pID3v1->m_nGenre;
        if (pszGenre)
            out << " (" << CString(pszGenre).ToUtf8() << ")";
        out << "\n";
    }
    if (pID3v2)
    {
        out << "  ID3v2." << pID3v2->m_pHeader->m_nVersion << " (" << pID3v2->m_pHeader->m_nSize
            << " bytes" << (pID3v2->m_bValid ? "" : ", damaged") << "):\n";
        for (const auto& pFrame : pID3v2->m_frames)
        {
            const char* szName = GetShowFrameName(*pFrame);
            // Frames whose ID has no description are called "unknown frame".
            out << "    " << pFrame->GetID() << " (" << (szName ? szName : "unknown frame")
                << "): " << DescribeFrame(*pFrame) << "\n";
        }
    }
}

int RunShow(CCliContext& context)
{
    // Checked before any file is opened.
    if (context.GetArgs().operands.empty())
        return context.UsageError("no PATH given");
    const bool bJson = context.GetArgs().Has("--json");
    const std::vector<CString> paths = context.CollectPaths(0);
    std::ostream& out = context.Out();
    // One writer for every record: its buffer grows to the largest and stays.
    CJsonWriter json;
    bool bFirst = true;
    // The index and total are ints for ShowProgress.
    const int nTotal = static_cast<int>(paths.size());
    for (int i = 0; i < nTotal; ++i)
    {
        const CString& strPath = paths[static_cast<size_t>(i)];
        context.ShowProgress(i, nTotal, strPath);
        CMpegFile file(strPath, TRUE, context.GetTagCodePage());
        // Only the handle tells whether the file opened; a file that did not open still gets a
        // JSON record, but in plain mode only the failure report.
        const bool bOpened = file.m_hFile != INVALID_HANDLE_VALUE;
        if (bJson)
        {
            // Clears the text of the previous record, so each line holds one file.
            json.Clear();
            if (bOpened)
                WriteShowJson(json, strPath, file);
            else
                WriteShowJsonError(json, strPath, file.GetFailureText());
            // The record goes out before the failure's report, so a reader of both streams sees
            // them in order.
            out.write(json.GetText().data(), static_cast<std::streamsize>(json.GetText().size()));
            out.put('\n');
        }
        else if (bOpened)
        {
            // A blank line separates plain records, but none comes before the first; files that
            // failed do not count.
            if (!bFirst)
                out << "\n";
            WritePlain(out, strPath, file);
            bFirst = false;
        }
        if (!bOpened)
        {
            // The flush is what sends everything written so far before the failure is reported.
            out.flush();
            context.ReportFailure(strPath, file.GetFailureText());
        }
    }
    // Ends the progress display after the last file, before the final flush.
    context.EndProgress();
    out.flush();
    return context.GetExitStatus();
}

} // namespace

const tagCLICOMMAND& GetShowCommand()
{
    // Only CLI_PATHS is set: show reads files and never writes tags.
    static const tagCLICOMMAND command{
        "show",
        "show [--json] [-r] [-0] PATH...",
        "Prints the tags and audio properties of each file.",
        "Prints, for each file, which tags it holds, every ID3v1 field, every ID3v2 frame in\n"
        "the order of the file (pictures by their type, description and size), and the MPEG\n"
        "audio properties. With --json each file is one line of JSON.\n",
        kShowOptions,
        CLI_PATHS,
        RunShow};
    return command;
}
