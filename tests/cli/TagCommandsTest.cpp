// set, remove and convert run in-process on real files: what they write into both tags, and
// that a bad command line or a file that cannot be written leaves files as they were.

#include "app/AppSettings.h"
#include "base/ProfileStore.h"
#include "cli/BatchTestFiles.h"
#include "cli/CliMain.h"
#include "fixtures/FileBytes.h"
#include "fixtures/Mp3Builder.h"
#include "fixtures/ReadLock.h"
#include "fixtures/TempDir.h"
#include "tags/file/MpegFile.h"
#include "tags/id3v1/ID3v1.h"
#include "tags/id3v2/ID3v2.h"
#include "tags/id3v2/frames/PictureFrame.h"
#include "tags/id3v2/frames/TextFrame.h"
#include "tags/id3v2/frames/UserTextFrame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace Fixtures;
using Tags::CMpegFile;
using Tags::ID3v2Tag::CID3v2;
using Tags::ID3v2Tag::CPictureFrame;
using Tags::ID3v2Tag::CTextFrame;
using Tags::ID3v2Tag::CUserTextFrame;

namespace
{

// A valid 2x2 PNG.
const Bytes kPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xFD, 0xD4, 0x9A,
    0x73, 0x00, 0x00, 0x00, 0x16, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xC0,
    0xF0, 0x9F, 0x81, 0x81, 0xE1, 0x3F, 0x03, 0x03, 0xC3, 0x7F, 0x06, 0x00, 0x29, 0x0A, 0x05, 0xFB,
    0x7E, 0x5E, 0x3A, 0x4A, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Fixture for running set, remove and convert in-process. Each test gets its own temporary folder
// and an in-memory settings store that lasts across every Run call in that test.
class TagCommandsTest : public ::testing::Test
{
protected:
    // An untagged file, or one with an ID3v1 block.
    std::string MakeFile(const std::string& strName, bool bID3v1 = false)
    {
        // Twenty audio frames and no ID3v2 tag. The optional ID3v1 block has title "Old title" and
        // year 1980.
        CMp3Builder builder;
        builder.AddFrames({}, 20);
        if (bID3v1)
        {
            CMp3Builder::Id3v1Fields fields;
            fields.m_strTitle = "Old title";
            fields.m_strYear = "1980";
            builder.AddId3v1(fields);
        }
        builder.WriteTo(m_dir.PathOf(strName));
        // Returns the path as the argument string the CLI takes, so tests pass it to Run and also
        // reopen it with CString::FromUtf8.
        return BatchTestFiles::Arg(m_dir.PathOf(strName));
    }

    // Each call overwrites m_strOut and m_strErr, so inspect them before the next Run. Standard
    // input is empty.
    int Run(std::vector<std::string> args)
    {
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        // Passing m_settings makes the commands use the ID3v2 version and encoding saved in it.
        const int nStatus = RunCli(args, in, out, err, &m_settings, false);
        m_strOut = out.str();
        m_strErr = err.str();
        return nStatus;
    }

    static CString Text(const CID3v2& tag, const char* szID)
    {
        const auto* pFrame = dynamic_cast<const CTextFrame*>(tag.FindFrame(szID));
        return pFrame ? pFrame->GetText() : CString(u"<none>");
    }

    CTempDir m_dir;
    CMemoryProfileStore m_settings;
    std::string m_strOut;
    std::string m_strErr;
};

} // namespace

TEST_F(TagCommandsTest, SetWritesBothTagsAsTheSettingsAndTheCommandLineSay)
{
    const std::string a = MakeFile("a.mp3");
    const std::string b = MakeFile("b.mp3", true);
    // a starts untagged and b with ID3v1. One set gives both files an ID3v2 tag and an ID3v1
    // block.
    ASSERT_EQ(Run({"set", "title=Ünïcode ✓", "artist=Artist", "album=Album", "albumartist=VA",
                   "year=2024", "track=3/12", "genre=Rock", "comment=Nice", a, b}),
              0)
        << m_strErr;
    for (const std::string& path : {a, b})
    {
        // Reopened from disk, so the checks see what was written to the file.
        CMpegFile file(CString::FromUtf8(path), FALSE);
        const CID3v2* pTag = file.GetID3v2(FALSE);
        ASSERT_TRUE(pTag && file.HasID3v1());
        // The default settings: ID3v2.3 in UTF-16, the year as TYER.
        EXPECT_EQ(pTag->m_pHeader->m_nVersion, 3);
        EXPECT_EQ(Text(*pTag, "TIT2"), CString(u"Ünïcode ✓"));
        EXPECT_EQ(dynamic_cast<const CTextFrame*>(pTag->FindFrame("TIT2"))->m_nEncoding, 1);
        EXPECT_EQ(Text(*pTag, "TPE2"), CString(u"VA"));
        EXPECT_EQ(Text(*pTag, "TRCK"), CString(u"3/12"));
        EXPECT_EQ(Text(*pTag, "TYER"), CString(u"2024"));
        // Under 2.3 no TDRC is written alongside TYER.
        EXPECT_EQ(pTag->FindFrame("TDRC"), nullptr);
        EXPECT_EQ(pTag->GetComment(), CString(u"Nice"));
        const Tags::ID3v1Tag::CID3v1& v1 = *file.GetID3v1(FALSE);
        EXPECT_EQ(v1.GetArtist(), CString(u"Artist"));
        EXPECT_EQ(v1.GetYear(), CString(u"2024"));
        // ID3v1 keeps only the track number out of "3/12".
        EXPECT_EQ(v1.GetTrack(), 3);
        // The genre, given by name, is stored in ID3v1 and read back by the same name.
        EXPECT_EQ(v1.GetGenre(), CString(u"Rock"));
    }

    // Settings of 2.4 in UTF-8; the command line leaves ID3v1 alone and empties the title.
    CAppSettings settings;
    // Load, change, then save back into m_settings. The next Run reads the store, so the save must
    // come before it.
    settings.LoadSettings(m_settings);
    settings.m_nID3v2WriteVersion = 4;
    settings.m_nID3v2TextEncoding = 3;
    settings.SaveSettings(m_settings);
    // "title=" with an empty value removes TIT2 rather than writing an empty frame. --no-id3v1
    // leaves the ID3v1 block as it was.
    ASSERT_EQ(Run({"set", "--no-id3v1", "title=", "year=1999", b}), 0) << m_strErr;
    CMpegFile file(CString::FromUtf8(b), FALSE);
    const CID3v2& tag = *file.GetID3v2(FALSE);
    // b's 2.3 tag from the first run is rewritten as 2.4.
    EXPECT_EQ(tag.m_pHeader->m_nVersion, 4);
    EXPECT_EQ(tag.FindFrame("TIT2"), nullptr);
    // Under 2.4 the year goes to TDRC, and the TYER from the first run is gone.
    EXPECT_EQ(Text(tag, "TDRC"), CString(u"1999"));
    EXPECT_EQ(tag.FindFrame("TYER"), nullptr);
    // TPE1, written as UTF-16 by the first run and not named in this one, is now UTF-8 too, so the
    // whole tag follows the new encoding.
    EXPECT_EQ(dynamic_cast<const CTextFrame*>(tag.FindFrame("TPE1"))->m_nEncoding, 3);
    // ID3v1 still holds the first run's year 2024, not 1999.
    EXPECT_EQ(file.GetID3v1(FALSE)->GetYear(), CString(u"2024"));
}

TEST_F(TagCommandsTest, FramesAreSetAndRemovedByIdAndUserTextByDescription)
{
    const std::string a = MakeFile("a.mp3");
    // --frame takes ID=value, and TXXX:description=value for user text frames.
    ASSERT_EQ(Run({"set", "--frame", "TIT3=Live", "--frame", "TXXX:MOOD=calm", "--frame",
                   "TXXX:KEY=Am", a}),
              0)
        << m_strErr;
    // The second run removes TIT3 by ID and gives MOOD a new value. Reusing the description adds
    // no second MOOD frame.
    ASSERT_EQ(Run({"set", "--remove-frame", "TIT3", "--frame", "TXXX:MOOD=happy", a}), 0)
        << m_strErr;
    CMpegFile file(CString::FromUtf8(a), FALSE);
    const CID3v2& tag = *file.GetID3v2(FALSE);
    EXPECT_EQ(tag.FindFrame("TIT3"), nullptr);
    std::vector<std::string> arrUserTexts;
    for (const auto& pFrame : tag.m_frames)
    {
        if (const auto* pText = dynamic_cast<const CUserTextFrame*>(pFrame.get()))
            arrUserTexts.push_back(pText->GetText().ToUtf8());
    }
    // GetText joins description and value, as in "[KEY] Am". MOOD was set first but now comes
    // after KEY.
    EXPECT_EQ(arrUserTexts, (std::vector<std::string>{"[KEY] Am", "[MOOD] happy"}));
}

TEST_F(TagCommandsTest, PicturesAttachedAreExtractedWithoutOverwriting)
{
    const std::string a = MakeFile("a.mp3");
    WriteFileBytes(m_dir.PathOf("cover.png"), kPng);
    const std::string strCover = BatchTestFiles::Arg(m_dir.PathOf("cover.png"));
    // A bare path attaches a front cover (type 3) with an empty description. ":back:Rück" names
    // type 4 by word and adds a description.
    ASSERT_EQ(Run({"set", "--picture", strCover, "--picture", strCover + ":back:Rück", a}), 0)
        << m_strErr;
    // Attached again, a type replaces its picture rather than adding one.
    ASSERT_EQ(Run({"set", "--picture", strCover + ":4:Back", a}), 0) << m_strErr;
    {
        // The numeric type 4 replaced the "Rück" picture, leaving one picture of each type.
        CMpegFile file(CString::FromUtf8(a), FALSE);
        std::vector<std::string> arrPictures;
        for (const auto& pFrame : file.GetID3v2(FALSE)->m_frames)
        {
            const auto* pPicture = dynamic_cast<const CPictureFrame*>(pFrame.get());
            // The file began untagged and only pictures were set, so every frame must be a
            // picture.
            ASSERT_NE(pPicture, nullptr);
            arrPictures.push_back(pPicture->m_strMimeType.ToUtf8() + " " +
                                  std::to_string(pPicture->m_nPictureType) + " " +
                                  pPicture->m_strDescription.ToUtf8());
        }
        EXPECT_EQ(arrPictures, (std::vector<std::string>{"image/png 3 ", "image/png 4 Back"}));
    }

    std::filesystem::create_directory(m_dir.PathOf("out"));
    const std::string strOut = BatchTestFiles::Arg(m_dir.PathOf("out"));
    ASSERT_EQ(Run({"set", "--extract-picture", strOut, a}), 0) << m_strErr;
    // The second extraction into the same folder adds " (2)" to each name instead of overwriting.
    ASSERT_EQ(Run({"set", "--extract-picture", strOut, a}), 0) << m_strErr;
    // Each extracted file must equal the PNG attached.
    for (const char* pszName : {"a - FrontCover.png", "a - FrontCover (2).png", "a - BackCover.png",
                                "a - BackCover (2).png"})
        EXPECT_EQ(ReadFileBytes(m_dir.PathOf("out") / pszName), kPng) << pszName;

    // A picture that cannot be loaded is refused before any file is touched.
    WriteFileBytes(m_dir.PathOf("notes.png"), BytesOf("not an image"));
    // Byte snapshot used to show that the refused runs below leave the file alone, even though
    // title=x is asked too.
    const Bytes before = ReadFileBytes(a);
    // A file that is not an image is refused with status 2.
    EXPECT_EQ(
        Run({"set", "title=x", "--picture", BatchTestFiles::Arg(m_dir.PathOf("notes.png")), a}), 2);
    // So is a picture path that does not exist.
    EXPECT_EQ(
        Run({"set", "title=x", "--picture", BatchTestFiles::Arg(m_dir.PathOf("none.png")), a}), 2);
    // So is an unknown picture type word.
    EXPECT_EQ(Run({"set", "title=x", "--picture", strCover + ":sideways", a}), 2);
    EXPECT_EQ(ReadFileBytes(a), before);
}

TEST_F(TagCommandsTest, RemoveAndConvertTouchOnlyTheTagsAsked)
{
    // a gets an ID3v2 tag from the set below. Its ID3v1 block keeps "Old title" because --no-id3v1
    // is given.
    const std::string a = MakeFile("a.mp3", true);
    const std::string strUntagged = MakeFile("untagged.mp3");
    // Byte snapshot of the untagged file, which none of the commands below may change.
    const Bytes untagged = ReadFileBytes(strUntagged);
    ASSERT_EQ(Run({"set", "--no-id3v1", "year=2001", "title=Kept", a}), 0) << m_strErr;

    // remove --v1 drops only ID3v1. The untagged file gives no error.
    ASSERT_EQ(Run({"remove", "--v1", a, strUntagged}), 0) << m_strErr;
    {
        CMpegFile file(CString::FromUtf8(a), FALSE);
        EXPECT_FALSE(file.HasID3v1());
        ASSERT_TRUE(file.HasID3v2());
        EXPECT_EQ(file.GetID3v2(FALSE)->GetTitle(), CString(u"Kept"));
    }

    // Converting to 2.4 in UTF-8 moves the year from TYER to TDRC and re-encodes TIT2.
    ASSERT_EQ(Run({"convert", "--id3v2-version", "4", "--encoding", "utf8", a, strUntagged}), 0)
        << m_strErr;
    {
        CMpegFile file(CString::FromUtf8(a), FALSE);
        const CID3v2& tag = *file.GetID3v2(FALSE);
        EXPECT_EQ(tag.m_pHeader->m_nVersion, 4);
        EXPECT_EQ(Text(tag, "TDRC"), CString(u"2001"));
        EXPECT_EQ(tag.FindFrame("TYER"), nullptr);
        EXPECT_EQ(dynamic_cast<const CTextFrame*>(tag.FindFrame("TIT2"))->m_nEncoding, 3);
    }
    // convert adds no tag to a file that has none.
    EXPECT_EQ(ReadFileBytes(strUntagged), untagged);
    // convert with neither a version nor an encoding is a usage error.
    EXPECT_EQ(Run({"convert", a}), 2);

    ASSERT_EQ(Run({"remove", a}), 0) << m_strErr;
    // remove with no tag option takes both tags off, leaving only what AudioBytes extracts.
    EXPECT_EQ(CMp3Builder::AudioBytes(ReadFileBytes(a)), ReadFileBytes(a));
}

TEST_F(TagCommandsTest, FailuresAreReportedAndTheOtherFilesWritten)
{
    const std::string a = MakeFile("a.mp3");
    const std::string strLocked = MakeFile("locked.mp3", true);
    const std::string b = MakeFile("b.mp3");
    const std::string strMissing = BatchTestFiles::Arg(m_dir.PathOf("missing.mp3"));
    const Bytes locked = ReadFileBytes(strLocked);
    namespace fs = std::filesystem;
    // Made read-only for everyone, so set cannot write it.
    fs::permissions(m_dir.PathOf("locked.mp3"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Stays null on Windows, and also whenever the read-only mode already blocks writing.
    std::unique_ptr<CReadLock> pLock;
#ifndef _WIN32
    // Root may write a file of mode 0444; a program holding it shut keeps root out too.
    if (::access(strLocked.c_str(), W_OK) == 0)
        pLock = std::make_unique<CReadLock>(m_dir.PathOf("locked.mp3"));
#endif

    // Status 1 because the missing and the read-only file fail, while a and b are still written.
    EXPECT_EQ(Run({"set", "title=Done", a, strMissing, strLocked, b}), 1);
    EXPECT_NE(m_strErr.find(strMissing + ": "), std::string::npos) << m_strErr;
    EXPECT_NE(m_strErr.find(strLocked + ": "), std::string::npos) << m_strErr;
    // The failed file is byte for byte as before.
    EXPECT_EQ(ReadFileBytes(strLocked), locked);
    // Windows removes no read-only file with its folder.
    pLock.reset();
    // Owner write is restored after the lock is released, so CTempDir can delete the file.
    fs::permissions(m_dir.PathOf("locked.mp3"), fs::perms::owner_write, fs::perm_options::add);
    for (const std::string& path : {a, b})
    {
        CMpegFile file(CString::FromUtf8(path), FALSE);
        ASSERT_NE(file.GetID3v2(FALSE), nullptr) << path;
        EXPECT_EQ(file.GetID3v2(FALSE)->GetTitle(), CString(u"Done"));
    }

    // Neither a dry run nor a bad command line touches anything.
    const Bytes before = ReadFileBytes(a);
    // A dry run reports its changes with status 0 and writes nothing.
    EXPECT_EQ(Run({"set", "--dry-run", "title=x", "--frame", "TIT3=y", a}), 0) << m_strErr;
    // The report gives the path, then one line per change. A frame with no old value shows nothing
    // before the arrow.
    EXPECT_EQ(m_strOut, a + "\n  Title: \"Done\" -> \"x\"\n  TIT3: -> \"y\"\n");
    // An unknown field is a usage error, and the message names it.
    EXPECT_EQ(Run({"set", "title=x", "xyz=1", a}), 2);
    EXPECT_NE(m_strErr.find("unknown field xyz"), std::string::npos) << m_strErr;
    // A three-character frame ID is refused, and the valid title=x in the same command is not
    // written either.
    EXPECT_EQ(Run({"set", "--frame", "TIT=x", "title=x", a}), 2);
    // COMM cannot be set through --frame.
    EXPECT_EQ(Run({"set", "--frame", "COMM=x", a}), 2);
    // A lower-case frame ID is refused.
    EXPECT_EQ(Run({"set", "--remove-frame", "tit2", a}), 2);
    // set with no file is a usage error.
    EXPECT_EQ(Run({"set", "title=x"}), 2);
    // None of the runs above changed a.
    EXPECT_EQ(ReadFileBytes(a), before);
}
