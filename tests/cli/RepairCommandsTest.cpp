/*
 * Runs the case, replace and number repair commands through the batch test helpers on real
 * temporary files. It checks the exit status (2 for a bad command line, 1 when a file fails, 0
 * otherwise), what each command writes and what it prints. Files are built with WriteTagged and
 * read back with ReadField. Where nothing may change, files are compared byte for byte.
 */
#include "BatchTestFiles.h"

#include "fixtures/ReadLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace BatchTestFiles;
namespace fs = std::filesystem;

TEST(CliRepairCommandsTest, CaseConvertsTheFieldsAskedForAndDryRunWritesNothing)
{
    Fixtures::CTempDir dir;
    WriteTagged(dir.PathOf("a.mp3"), u"the dj's song feat. someone", u"the band");
    WriteTagged(dir.PathOf("b.mp3"), u"Already Fine", u"mcCartney");
    const std::string strA = Arg(dir.PathOf("a.mp3"));
    const std::string strB = Arg(dir.PathOf("b.mp3"));
    const Fixtures::Bytes before = Fixtures::ReadFileBytes(dir.PathOf("a.mp3"));

    // Each of these is refused with status 2: an unknown mode, a missing --mode, and a field list
    // that names year.
    EXPECT_EQ(RunCommand({"case", "--mode", "proper", strA}).nStatus, 2);
    EXPECT_EQ(RunCommand({"case", strA}).nStatus, 2);
    EXPECT_EQ(RunCommand({"case", "--mode", "title", "--fields", "title,year", strA}).nStatus, 2);
    // Without --fields, only the title shows a change. b.mp3's title is already in title case, so
    // b prints no block.
    const tagRUN dry = RunCommand({"case", "--dry-run", "--mode", "title", strA, strB});
    EXPECT_EQ(dry.nStatus, 0);
    // Worked example of title mode: "dj" becomes "DJ", "feat." stays lower case, and "'s" is not
    // capitalised.
    EXPECT_EQ(
        dry.strOut,
        strA + "\n  Title: \"the dj's song feat. someone\" -> \"The DJ's Song feat. Someone\"\n");
    EXPECT_EQ(Fixtures::ReadFileBytes(dir.PathOf("a.mp3")), before);

    // The kept words replaced; the file name renames the file.
    const tagRUN run = RunCommand({"case", "--mode", "title", "--keep", "SONG", "--fields",
                                   "Title, artist,file-name", strA, strB});
    EXPECT_EQ(run.nStatus, 0) << run.strErr;
    // "a" becomes "A" under title mode, so the file is renamed and later reads must use the new
    // path.
    const fs::path renamed = dir.PathOf("A.mp3");
    // With --keep given, "SONG" stays as written, but "dj" now becomes "Dj" and "feat." becomes
    // "Feat.".
    EXPECT_EQ(ReadField(renamed, BATCH_TITLE), CString(u"The Dj's SONG Feat. Someone"));
    EXPECT_EQ(ReadField(renamed, BATCH_ARTIST), CString(u"The Band"));
    // b.mp3 was renamed to B.mp3 the same way. Its artist "mcCartney" comes out unchanged under
    // title mode.
    EXPECT_EQ(ReadField(dir.PathOf("B.mp3"), BATCH_ARTIST), CString(u"mcCartney"));
    // The rename is reported as a "File Name" line holding the old and new names without
    // extension.
    EXPECT_NE(run.strOut.find("  File Name: \"a\" -> \"A\"\n"), std::string::npos) << run.strOut;
}

TEST(CliRepairCommandsTest, ReplaceGoesOnPastAFileThatCannotBeWritten)
{
    Fixtures::CTempDir dir;
    // Both pairs apply to the title, and --regex after them still makes "(\w+) live" a regular
    // expression whose $1 keeps the captured word. So "old song live" ends as "new song".
    std::vector<std::string> args{"replace", "--find", "(\\w+) live", "--with", "$1",
                                  "--find",  "old",    "--with",      "new",    "--regex"};
    for (const char* pszName : {"a.mp3", "b.mp3", "c.mp3"})
    {
        WriteTagged(dir.PathOf(pszName), u"old song live");
        args.push_back(Arg(dir.PathOf(pszName)));
    }
    const Fixtures::Bytes before = Fixtures::ReadFileBytes(dir.PathOf("b.mp3"));
    // An unclosed group is a usage error.
    EXPECT_EQ(
        RunCommand({"replace", "--find", "(x", "--with", "y", "--regex", args.back()}).nStatus, 2);
    // A --find with no --with is a usage error too.
    EXPECT_EQ(RunCommand({"replace", "--find", "x", args.back()}).nStatus, 2);

    tagRUN run;
    {
        // The lock is held for the whole run, so b.mp3 cannot be written while a.mp3 and c.mp3
        // can.
        const Fixtures::CReadLock lock(dir.PathOf("b.mp3"));
        ASSERT_TRUE(lock.IsHeld());
        run = RunCommand(args);
    }
    // Status 1 because one file failed, yet the run still went on to c.mp3, whose title is checked
    // below.
    EXPECT_EQ(run.nStatus, 1);
    EXPECT_NE(run.strErr.find(Arg(dir.PathOf("b.mp3")) + ": "), std::string::npos) << run.strErr;
    EXPECT_EQ(ReadField(dir.PathOf("a.mp3"), BATCH_TITLE), CString(u"new song"));
    EXPECT_EQ(ReadField(dir.PathOf("c.mp3"), BATCH_TITLE), CString(u"new song"));
    EXPECT_EQ(Fixtures::ReadFileBytes(dir.PathOf("b.mp3")), before);
    // The failed file appears only in the error line, never on standard output.
    EXPECT_EQ(run.strOut.find(Arg(dir.PathOf("b.mp3"))), std::string::npos) << run.strOut;
}

TEST(CliRepairCommandsTest, NumberCountsInTheOrderGiven)
{
    Fixtures::CTempDir dir;
    // Each file starts with track "1", which the command overwrites.
    for (const char* pszName : {"a.mp3", "b.mp3", "c.mp3"})
        WriteTagged(dir.PathOf(pszName), u"x", CString(), u"1");
    // A start of 0 is refused with status 2.
    EXPECT_EQ(RunCommand({"number", "--start", "0", Arg(dir.PathOf("a.mp3"))}).nStatus, 2);
    // Files are numbered in argument order, not by name: c, a and b get 8, 9 and 10. The total
    // here is the last number, 10, and --leading-zero pads to its two digits, giving "08/10".
    const tagRUN run =
        RunCommand({"number", "--start", "8", "--total", "--leading-zero", Arg(dir.PathOf("c.mp3")),
                    Arg(dir.PathOf("a.mp3")), Arg(dir.PathOf("b.mp3"))});
    EXPECT_EQ(run.nStatus, 0) << run.strErr;
    EXPECT_EQ(ReadField(dir.PathOf("c.mp3"), BATCH_TRACK), CString(u"08/10"));
    EXPECT_EQ(ReadField(dir.PathOf("a.mp3"), BATCH_TRACK), CString(u"09/10"));
    EXPECT_EQ(ReadField(dir.PathOf("b.mp3"), BATCH_TRACK), CString(u"10/10"));
}
