/*
 * Runs export-csv and import-csv through the in-process command line: an export written with -o
 * matches the one printed to stdout, an edited table imports back, and tables that cannot be used
 * end with status 2 and change nothing.
 */
#include "BatchTestFiles.h"

#include "editor/CsvTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace BatchTestFiles;

TEST(CliCsvCommandsTest, AnEditedExportImportsBack)
{
    Fixtures::CTempDir dir;
    WriteTagged(dir.PathOf("a.mp3"), u"First", u"Band", u"1/2");
    WriteTagged(dir.PathOf("b.mp3"), u"Second", u"Band", u"2/2");
    const std::string strA = Arg(dir.PathOf("a.mp3"));
    const std::string strB = Arg(dir.PathOf("b.mp3"));
    const std::string strTable = Arg(dir.PathOf("tags.csv"));

    // The first run writes the table with -o; the second prints it, and the two are compared byte
    // for byte.
    const tagRUN toFile = RunCommand({"export-csv", "-o", strTable, strA, strB});
    EXPECT_EQ(toFile.nStatus, 0) << toFile.strErr;
    const tagRUN toOut = RunCommand({"export-csv", strA, strB});
    const Fixtures::Bytes written = Fixtures::ReadFileBytes(dir.PathOf("tags.csv"));
    EXPECT_EQ(toOut.strOut, std::string(written.begin(), written.end()));
    std::vector<CsvRow> rows;
    CString strError;
    ASSERT_TRUE(ReadCsv(toOut.strOut, rows, strError));
    // One heading row plus one row per file, with the title in column 1 and the track in column 5.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].front(), CString(u"Path"));
    EXPECT_EQ(rows[1][1], CString(u"First"));
    EXPECT_EQ(rows[2][5], CString(u"2/2")); // the track as the file holds it

    // Unchanged, the table changes nothing; edited, the value it gives.
    EXPECT_EQ(RunCommand({"import-csv", strTable, strA, strB}).strOut, "");
    rows[1][1] = u"First, edited";
    ASSERT_TRUE(WriteCsvFile(Fixtures::ToCString(dir.PathOf("tags.csv")), rows, strError));
    // A dry run prints the change it would make, and the file's title stays "First".
    const tagRUN dry = RunCommand({"import-csv", "--dry-run", strTable, strA, strB});
    EXPECT_EQ(dry.nStatus, 0) << dry.strErr;
    EXPECT_EQ(dry.strOut, strA + "\n  Title: \"First\" -> \"First, edited\"\n");
    EXPECT_EQ(ReadField(dir.PathOf("a.mp3"), BATCH_TITLE), CString(u"First"));
    // b.mp3's row names a file not given: told, the rest done.
    const tagRUN run = RunCommand({"import-csv", strTable, strA});
    // Status 1 when a row fails while the others are applied; the printed changes match the dry
    // run.
    EXPECT_EQ(run.nStatus, 1);
    EXPECT_EQ(run.strOut, dry.strOut);
    EXPECT_NE(run.strErr.find(strB + ": is not among the files given"), std::string::npos)
        << run.strErr;
    EXPECT_EQ(ReadField(dir.PathOf("a.mp3"), BATCH_TITLE), CString(u"First, edited"));
    // Fields the edit did not touch keep their values.
    EXPECT_EQ(ReadField(dir.PathOf("a.mp3"), BATCH_TRACK), CString(u"1/2"));
}

TEST(CliCsvCommandsTest, ATableThatCannotBeImportedIsAUsageError)
{
    Fixtures::CTempDir dir;
    WriteTagged(dir.PathOf("a.mp3"), u"First");
    const std::string strA = Arg(dir.PathOf("a.mp3"));
    const auto table = [&](const std::string& strText)
    {
        Fixtures::WriteFileBytes(dir.PathOf("t.csv"),
                                 Fixtures::Bytes(strText.begin(), strText.end()));
        return RunCommand({"import-csv", Arg(dir.PathOf("t.csv")), strA});
    };
    // A misspelt heading, no Path column, a quote left open.
    EXPECT_EQ(table("Path,Titel\n" + strA + ",x\n").nStatus, 2);
    EXPECT_EQ(table("File,Title\n" + strA + ",x\n").nStatus, 2);
    EXPECT_EQ(table("Path,Title\n" + strA + ",\"x\n").nStatus, 2);
    EXPECT_EQ(RunCommand({"import-csv", Arg(dir.PathOf("missing.csv")), strA}).nStatus, 2);
    EXPECT_EQ(ReadField(dir.PathOf("a.mp3"), BATCH_TITLE), CString(u"First"));
    // An unknown name in --fields is also a usage error.
    EXPECT_EQ(RunCommand({"export-csv", "--fields", "title,bogus", strA}).nStatus, 2);
}
