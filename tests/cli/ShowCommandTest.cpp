/*
 * Tests the show command by calling RunCli in-process, with string streams for input, output and
 * error, on MP3 files built byte by byte with CMp3Builder. It covers JSON lines output (one record
 * per file, including a record for a file that cannot be read), plain text blocks, folder walking
 * with -r, NUL-separated path lists read from standard input, and usage errors. Expected JSON is
 * assembled with CJsonWriter and PrintedPath, so paths appear escaped and encoded as the program
 * writes them.
 */
#include "base/JsonWriter.h"
#include "cli/CliMain.h"
#include "fixtures/Mp3Builder.h"
#include "fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

using Fixtures::Bytes;
using Fixtures::BytesOf;
using Fixtures::CMp3Builder;
using Fixtures::Concat;

namespace
{

// One run's exit status and captured output streams.
struct tagRUN
{
    // Stays -1 until RunShow stores RunCli's result.
    int nExit = -1;
    std::string strOut;
    std::string strErr;
};

// Standard input is fed from strIn, so a "-" path list can be read from it. Settings are passed as
// nullptr.
tagRUN RunShow(const std::vector<std::string>& args, const std::string& strIn = {})
{
    std::istringstream in(strIn);
    std::ostringstream out;
    std::ostringstream err;
    tagRUN run;
    run.nExit = RunCli(args, in, out, err, nullptr, false);
    run.strOut = out.str();
    run.strErr = err.str();
    return run;
}

// Splits at '\n'. A trailing newline yields no empty last element, so three records give three
// lines.
std::vector<std::string> Lines(const std::string& strText)
{
    std::vector<std::string> lines;
    std::istringstream in(strText);
    for (std::string strLine; std::getline(in, strLine);)
        lines.push_back(strLine);
    return lines;
}

// Whether the bytes are well-formed UTF-8 without raw control characters, as a JSON line must be.
bool IsCleanUtf8(const std::string& str)
{
    for (size_t i = 0; i < str.size();)
    {
        const auto b = static_cast<unsigned char>(str[i]);
        // The length comes from the lead byte: 0x41 gives 1, 0xC3 (top bits 110) gives 2, 0xE2
        // (1110) gives 3, and 0xF0 (11110) gives 4. A stray continuation byte such as 0x80 gives 0
        // and fails.
        size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // Also fails on a sequence running past the end and on any byte below 0x20. Such a byte
        // can only be a lead byte, since continuation bytes are 0x80 or above.
        if (n == 0 || i + n > str.size() || b < 0x20)
            return false;
        for (size_t j = 1; j < n; ++j)
            if ((static_cast<unsigned char>(str[i + j]) & 0xC0) != 0x80)
                return false;
        // 0xED followed by 0xA0–0xBF encodes U+D800–U+DFFF, a surrogate that UTF-8 must not carry.
        if (b == 0xED && static_cast<unsigned char>(str[i + 1]) >= 0xA0)
            return false; // an encoded surrogate
        i += n;
    }
    return true;
}

// The start of a file's JSON record: its path as the program writes it.
std::string JsonStart(const std::filesystem::path& path)
{
    // The program's own JSON writer escapes the expected path exactly as the output does,
    // backslashes of Windows paths included.
    CJsonWriter json;
    json.String(Fixtures::ToCString(path));
    return "{\"path\":" + json.GetText();
}

// A path as the plain output and the failure reports print it.
std::string PrintedPath(const std::filesystem::path& path)
{
#ifdef _WIN32
    // On Windows the path goes through CString to UTF-8; elsewhere its native bytes are printed.
    return Fixtures::ToCString(path).ToUtf8();
#else
    return path.string();
#endif
}

Bytes Latin1Text(const char* pszText)
{
    // The leading 0 is the ID3v2 text encoding byte for ISO-8859-1.
    return Concat({{0}, BytesOf(pszText)});
}

// A file with both tags: title, a user text, a comment and a front cover of 300 bytes.
void WriteTaggedFile(const std::filesystem::path& path)
{
    // Frame bodies after the encoding byte follow this layout. TXXX holds description, 0, value.
    // COMM holds a three-letter language, description, 0, text. APIC holds MIME type, 0, picture
    // type 3, description, 0, then 300 bytes of image data.
    const Bytes body = Concat({
        CMp3Builder::Id3v2Frame23("TIT2", Latin1Text("Song")),
        CMp3Builder::Id3v2Frame23("TXXX", Concat({Latin1Text("mood"), {0}, BytesOf("calm")})),
        CMp3Builder::Id3v2Frame23(
            "COMM", Concat({{0}, BytesOf("deu"), BytesOf("note"), {0}, BytesOf("hello")})),
        CMp3Builder::Id3v2Frame23(
            "APIC",
            Concat({{0}, BytesOf("image/png"), {0, 3}, BytesOf("cover"), {0}, Bytes(300, 0x55)})),
    });
    // ID3v1 genre 17 is Rock in the standard genre list, as the JSON check below expects.
    CMp3Builder::Id3v1Fields v1;
    v1.m_strTitle = "Old";
    v1.m_nTrack = 7;
    v1.m_nGenre = 17;
    CMp3Builder()
        .AddId3v2(CMp3Builder::Id3v2Tag(3, static_cast<UINT>(body.size()) + 16, 0, body))
        .AddFrames({}, 20)
        .AddId3v1(v1)
        .WriteTo(path);
}

} // namespace

TEST(ShowCommandTest, JsonTellsBothTagsFramesAndPictureAndAFailedFileAmongOthers)
{
    Fixtures::CTempDir dir;
    WriteTaggedFile(dir.PathOf("a.mp3"));
    CMp3Builder().AddFrames({}, 10).WriteTo(dir.PathOf("c.mp3"));
    const std::filesystem::path missing = dir.PathOf("b.mp3");

    const tagRUN run = RunShow({"show", "--json", PrintedPath(dir.PathOf("a.mp3")),
                                PrintedPath(missing), PrintedPath(dir.PathOf("c.mp3"))});
    // Exit 1 because b.mp3 does not exist, though a.mp3 and c.mp3 are still shown.
    EXPECT_EQ(run.nExit, 1);
    // The failure on standard error, its reason in the record too, which holds nothing else.
    const std::string strPrefix = "tagwright-cli: " + PrintedPath(missing) + ": ";
    // The message must open standard error, so nothing was written there before it.
    ASSERT_EQ(run.strErr.find(strPrefix), 0u) << run.strErr;
    // The reason is everything after the prefix except the final newline, which is checked next.
    const std::string strReason =
        run.strErr.substr(strPrefix.size(), run.strErr.size() - strPrefix.size() - 1);
    EXPECT_FALSE(strReason.empty());
    EXPECT_EQ(run.strErr.back(), '\n');
    const std::vector<std::string> lines = Lines(run.strOut);
    ASSERT_EQ(lines.size(), 3u);
    // The failed file keeps its place between the other two records.
    EXPECT_EQ(lines[1], JsonStart(missing) + ",\"error\":\"" + strReason + "\"}");
#ifndef _WIN32
    // The exact system text is pinned only outside Windows.
    EXPECT_EQ(strReason, "No such file or directory");
#endif
    const std::string& strA = lines[0];
    // The record for a.mp3 opens with its path and the tags found, ID3v1 listed before ID3v2.3.
    EXPECT_EQ(strA.find(JsonStart(dir.PathOf("a.mp3")) + R"(,"tags":["ID3v1","ID3v2.3"],)"), 0u);
    EXPECT_NE(strA.find(R"("id3v1":{"title":"Old","artist":"","album":"","year":"","comment":"",)"
                        R"("track":7,"genre":17,"genre_name":"Rock"})"),
              std::string::npos);
    EXPECT_NE(strA.find(R"("frames":[{"id":"TIT2","name":"Title","type":"text","values":["Song"]},)"
                        R"({"id":"TXXX","name":"Custom Text Field","type":)"
                        R"("user_text","description":"mood","values":["calm"]},)"
                        R"({"id":"COMM","name":"Comments","type":"comment","language":"deu",)"
                        R"("description":"note","text":"hello"},)"
                        R"({"id":"APIC","name":"Picture","type":"picture",)"
                        R"("mime_type":"image/png","picture_type":3,"picture_type_name":)"
                        R"("FrontCover","description":"cover","size":300}]})"),
              std::string::npos)
        << strA;
    // The length is matched by key only; its value is not compared.
    EXPECT_NE(strA.find(R"("audio":{"length":)"), std::string::npos);
    // These audio values come from the frames CMp3Builder adds.
    EXPECT_NE(strA.find(R"("bitrate":128,"sample_rate":44100,"channel_mode":"joint stereo",)"
                        R"("channels":2,"mpeg_version":"1","layer":3,"vbr":false}})"),
              std::string::npos);
    // c.mp3 holds frames only, so it has an empty tag list and null tags but still an audio
    // object.
    EXPECT_NE(lines[2].find(R"("tags":[],"id3v1":null,"id3v2":null,"audio":{)"), std::string::npos);
}

TEST(ShowCommandTest, InvalidUtf16TextGivesValidUtf8Json)
{
    Fixtures::CTempDir dir;
    // UTF-16 with a byte order mark: "A", a lone high surrogate, "B".
    const Bytes body =
        CMp3Builder::Id3v2Frame23("TPE1", Bytes{1, 0xFF, 0xFE, 'A', 0, 0x00, 0xD8, 'B', 0, 0, 0});
    CMp3Builder()
        .AddId3v2(CMp3Builder::Id3v2Tag(3, static_cast<UINT>(body.size()), 0, body))
        .AddFrames({}, 5)
        .WriteTo(dir.PathOf("bad.mp3"));
    const tagRUN run = RunShow({"show", "--json", PrintedPath(dir.PathOf("bad.mp3"))});
    EXPECT_EQ(run.nExit, 0);
    // The lone surrogate must not reach the line as an encoded surrogate, which IsCleanUtf8
    // rejects.
    EXPECT_TRUE(IsCleanUtf8(Lines(run.strOut).at(0)));
    // EF BF BD is U+FFFD, the replacement character, standing between A and B. The literal is
    // split because "\xBDB" would take B into the hex escape.
    EXPECT_NE(run.strOut.find("\"values\":[\"A\xEF\xBF\xBD"
                              "B\"]"),
              std::string::npos)
        << run.strOut;
}

TEST(ShowCommandTest, FoldersWithRAndPathsFromStandardInput)
{
    Fixtures::CTempDir dir;
    // x sits one folder down, below sub.
    std::filesystem::create_directory(dir.PathOf("sub"));
    const std::filesystem::path x = dir.PathOf("sub") / "x.mp3";
    const std::filesystem::path y = dir.PathOf("y.mp3");
    WriteTaggedFile(x);
    CMp3Builder().AddFrames({}, 5).WriteTo(y);

    // Passing the folder itself with -r walks into sub as well.
    const tagRUN walk = RunShow({"show", "-r", PrintedPath(dir.GetPath())});
    EXPECT_EQ(walk.nExit, 0);
    // Plain blocks: the path first, an empty line between files.
    EXPECT_NE(walk.strOut.find(PrintedPath(x) + "\n  Tags: ID3v1, ID3v2.3\n"), std::string::npos);
    // The picture line shows the MIME type, the picture type number and name, the description and
    // the size.
    EXPECT_NE(walk.strOut.find("    APIC (Picture): image/png, type 3 (FrontCover), "
                               "\"cover\", 300 bytes\n"),
              std::string::npos)
        << walk.strOut;
    // The "\n\n" before y shows that a blank line separates blocks and that x, in sub, was printed
    // before y.
    EXPECT_NE(walk.strOut.find("\n\n" + PrintedPath(y) + "\n  Tags: none\n"), std::string::npos);

    // Each path ends with a NUL, as -0 expects, and "-" reads the list from standard input.
    const std::string strList = PrintedPath(y) + '\0' + PrintedPath(x) + '\0';
    const tagRUN list = RunShow({"show", "--json", "-0", "-"}, strList);
    EXPECT_EQ(list.nExit, 0);
    const std::vector<std::string> lines = Lines(list.strOut);
    ASSERT_EQ(lines.size(), 2u);
    // Records follow the list's order, y first.
    EXPECT_EQ(lines[0].find(JsonStart(y) + ","), 0u);
    EXPECT_EQ(lines[1].find(JsonStart(x) + ","), 0u);
}

TEST(ShowCommandTest, BadCommandLineIsAUsageError)
{
    // An unknown option like --jsonl gives status 2 and prints nothing to standard output.
    const tagRUN bad = RunShow({"show", "--jsonl", "x.mp3"});
    EXPECT_EQ(bad.nExit, 2);
    EXPECT_EQ(bad.strOut, "");
    // show with no paths is a usage error too.
    EXPECT_EQ(RunShow({"show"}).nExit, 2);
}
