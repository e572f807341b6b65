// ID3v1 text in a chosen code page against mutagen, which reads and writes ID3v1 as ISO-8859-1:
// bytes it writes from Latin-1 text are the bytes we read in the chosen page, and the bytes we
// write come back from it one character per byte.
#include "interop/TagRecords.h"

#include "tags/file/MpegFile.h"
#include "tags/id3v1/ID3v1.h"

#include "fixtures/FileBytes.h"
#include "fixtures/TempDir.h"
#include "interop/InteropFiles.h"

#include <gtest/gtest.h>

using namespace Tags;
using namespace Fixtures;
using namespace Interop;

namespace
{

// "Кино" in Windows-1251.
const std::string kCp1251Title = "\xCA\xE8\xED\xEE";

// The bytes as ISO-8859-1 text, in UTF-8.
std::string Latin1ToUtf8(const std::string& bytes)
{
    std::string out;
    for (unsigned char b : bytes)
    {
        if (b < 0x80)
        {
            out += static_cast<char>(b);
        }
        else
        {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

} // namespace

TEST(CodePageInteropTest, Cp1251TitleWrittenByMutagenReadsAndWritesAsItsBytes)
{
    CTempDir dir;
    const std::filesystem::path path = dir.PathOf("kino.mp3");
    WriteFileBytes(path, FixtureAudio());
    MutagenWrite(path, 4, 2, {{"T", "TIT2", "0", Latin1ToUtf8(kCp1251Title)}}, dir.GetPath());
    const Bytes written = ReadFileBytes(path);
    ASSERT_EQ(std::string(written.end() - 125, written.end() - 121), kCp1251Title);

    {
        CMpegFile file(ToCString(path), FALSE, 1251);
        ASSERT_NE(file.GetID3v1(FALSE), nullptr);
        EXPECT_EQ(file.GetID3v1(FALSE)->GetTitle(), CString(u"Кино"));
        // Written again from the text, in a field of its own.
        file.GetID3v1(FALSE)->SetArtist(CString(u"Кино"));
        ASSERT_TRUE(file.SaveTags(TAG_ID3V1));
    }
    const tagTAGVIEW peer = MutagenRead(path);
    ASSERT_TRUE(peer.bHasID3v1);
    EXPECT_EQ(peer.id3v1[0], Latin1ToUtf8(kCp1251Title));
    EXPECT_EQ(peer.id3v1[1], Latin1ToUtf8(kCp1251Title));
}
