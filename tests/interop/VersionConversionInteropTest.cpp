// Tags saved in another version than they were read in, and tags with a damaged frame, read by
// mutagen before and after the library's save: every value is still there, in the frames the
// version written has.

#include "interop/InteropFiles.h"
#include "interop/TagRecords.h"

#include "fixtures/FileBytes.h"
#include "fixtures/Mp3Builder.h"
#include "fixtures/TempDir.h"
#include "tags/file/MpegFile.h"
#include "tags/id3v1/ID3v1.h"
#include "tags/id3v2/ID3v2.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Fixtures;
using namespace Interop;
using namespace Tags;

namespace
{

class VersionConversionInteropTest : public ::testing::Test
{
protected:
    std::filesystem::path NewFile(const std::string& name, const Bytes& tag = {})
    {
        const std::filesystem::path path = m_dir.PathOf(name);
        WriteFileBytes(path, Concat({tag, FixtureAudio()}));
        return path;
    }

    // What a user's change of the ID3v1 title alone does to the ID3v2 tag: it is written again,
    // in the version of the settings.
    static void SaveWithNewID3v1Title(const std::filesystem::path& path, int nVersion,
                                      int nEncoding = 1)
    {
        CMpegFile file(ToCString(path), FALSE);
        ASSERT_NE(file.GetID3v2(FALSE), nullptr);
        file.GetID3v1(TRUE)->SetTitle(u"Version 1 title");
        file.GetID3v2(FALSE)->m_pHeader->m_nVersion = nVersion;
        file.GetID3v2(FALSE)->m_nTextEncoding = nEncoding;
        ASSERT_TRUE(file.SaveTags(TAG_ID3V1 | TAG_ID3V2));
    }

    CTempDir m_dir;
};

} // namespace

TEST_F(VersionConversionInteropTest, A24TagSavedAs23AndBackKeepsEveryValue)
{
    const std::filesystem::path path = NewFile("rich.mp3");
    const std::vector<Record> rich = {
        {"T", "TIT2", "1", "Title"},
        {"T", "TMCL", "1", "guitar", "Alice", "drums", "Bob"},
        {"T", "TIPL", "1", "producer", "Carol"},
        {"T", "TDOR", "1", "1987-03-01"},
        {"T", "TDRC", "1", "2005-03-04 10:20"},
        {"T", "TMOO", "1", "Calm"},
        {"T", "TSST", "1", "Side A"},
        {"T", "TSOA", "1", "Album, The"},
        {"T", "TSOP", "1", "Artist, The"},
        {"T", "TSOT", "1", "Title, The"},
        {"T", "TDRL", "1", "2005-04-01"},
    };
    MutagenWrite(path, 4, 0, rich, m_dir.GetPath());
    ASSERT_EQ(SortedLines(MutagenRead(path).frames), SortedLines(rich));

    // As 2.3: the people in one IPLS and the date in TYER, TDAT and TIME, as mutagen converts
    // them; what 2.3 has no frame for in TXXX frames described by the frame IDs.
    SaveWithNewID3v1Title(path, 3);
    const tagTAGVIEW as23 = MutagenRead(path);
    EXPECT_EQ(as23.nID3v2Version, 3);
    EXPECT_EQ(SortedLines(as23.frames), SortedLines({{"T", "TIT2", "1", "Title"},
                                                     {"T", "IPLS", "1", "producer", "Carol",
                                                      "guitar", "Alice", "drums", "Bob"},
                                                     {"T", "TORY", "1", "1987"},
                                                     {"TXXX", "1", "TDOR", "1987-03-01"},
                                                     {"T", "TYER", "1", "2005"},
                                                     {"T", "TDAT", "1", "0403"},
                                                     {"T", "TIME", "1", "1020"},
                                                     {"TXXX", "1", "TMOO", "Calm"},
                                                     {"TXXX", "1", "TSST", "Side A"},
                                                     {"TXXX", "1", "TSOA", "Album, The"},
                                                     {"TXXX", "1", "TSOP", "Artist, The"},
                                                     {"TXXX", "1", "TSOT", "Title, The"},
                                                     {"TXXX", "1", "TDRL", "2005-04-01"}}));

    // Back as 2.4, every frame is what it was; the musicians are among the involved people.
    SaveWithNewID3v1Title(path, 4);
    std::vector<Record> back = rich;
    std::erase(back, rich[1]);
    back[1] = {"T", "TIPL", "1", "producer", "Carol", "guitar", "Alice", "drums", "Bob"};
    EXPECT_EQ(SortedLines(MutagenRead(path).frames), SortedLines(back));
}

TEST_F(VersionConversionInteropTest, A23TagSavedAs24KeepsEveryValue)
{
    const std::filesystem::path path = NewFile("v23.mp3");
    MutagenWrite(path, 3, 0,
                 {{"T", "TIT2", "1", "Title"},
                  {"T", "TYER", "1", "2005"},
                  {"T", "TDAT", "1", "0403"},
                  {"T", "TIME", "1", "1020"},
                  {"T", "IPLS", "1", "producer", "Carol", "guitar", "Alice"},
                  {"T", "TORY", "1", "1987"},
                  {"TXXX", "1", "Catalogue", "CAT-1"},
                  // As a save as 2.3 writes them, now and in earlier versions of the program.
                  {"TXXX", "1", "TDOR", "1987-03-01"},
                  {"TXXX", "1", "Mood", "Calm"}},
                 m_dir.GetPath());
    SaveWithNewID3v1Title(path, 4);
    const tagTAGVIEW as24 = MutagenRead(path);
    EXPECT_EQ(as24.nID3v2Version, 4);
    EXPECT_EQ(SortedLines(as24.frames),
              SortedLines({{"T", "TIT2", "1", "Title"},
                           {"T", "TDRC", "1", "2005-03-04 10:20"},
                           {"T", "TIPL", "1", "producer", "Carol", "guitar", "Alice"},
                           {"T", "TDOR", "1", "1987-03-01"},
                           {"T", "TMOO", "1", "Calm"},
                           {"TXXX", "1", "Catalogue", "CAT-1"}}));
}

TEST_F(VersionConversionInteropTest, ADamagedFrameInTheMiddleLosesNothingMutagenRead)
{
    // Between the title and the rest: a frame with an invalid ID (mutagen skips it by its size)
    // and one with flag bits 2.3 does not define (mutagen reads it).
    const auto frame = [](std::string_view id, std::string_view text, BYTE nStatus)
    {
        const Bytes body = Concat({Bytes{0}, BytesOf(text)});
        const UINT n = static_cast<UINT>(body.size());
        return Concat({BytesOf(id), Bytes{BYTE(n >> 24), BYTE(n >> 16), BYTE(n >> 8), BYTE(n)},
                       Bytes{nStatus, 0}, body});
    };
    const Bytes frames =
        Concat({frame("TIT2", "Title", 0), frame("tpe2", "Band", 0), frame("TPE1", "Artist", 0x1F),
                frame("TALB", "Album", 0), frame("TCON", "Rock", 0)});
    const Bytes tag = CMp3Builder::Id3v2Tag(3, static_cast<UINT>(frames.size()) + 64, 0, frames);
    for (const int nVersion : {3, 4})
    {
        SCOPED_TRACE(nVersion);
        const std::filesystem::path path = NewFile("damaged.mp3", tag);
        const tagTAGVIEW before = MutagenRead(path);
        ASSERT_EQ(before.frames.size(), 4u);
        {
            CMpegFile file(ToCString(path), FALSE);
            ASSERT_NE(file.GetID3v2(FALSE), nullptr);
            EXPECT_FALSE(file.GetID3v2(FALSE)->m_bValid);
        }
        SaveWithNewID3v1Title(path, nVersion, 0);
        const tagTAGVIEW after = MutagenRead(path);

        for (const Record& record : before.frames)
        {
            EXPECT_NE(std::find(after.frames.begin(), after.frames.end(), record),
                      after.frames.end())
                << FormatRecord(record);
        }
        // The bytes no frame could be read from are kept in a frame of their own.
        EXPECT_EQ(after.frames.size(), before.frames.size() + 1);
        CMpegFile file(ToCString(path), FALSE);
        ASSERT_NE(file.GetID3v2(FALSE), nullptr);
        EXPECT_TRUE(file.GetID3v2(FALSE)->m_bValid);
    }
}
