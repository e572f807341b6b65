/*
 * Tests the rename and from-name commands on tagged files in a temporary folder: name clashes are
 * skipped and reported, dry runs change nothing, bad patterns end with status 2, and from-name
 * sets the fields parsed from a file's folder and name.
 */
#include "BatchTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace BatchTestFiles;
namespace fs = std::filesystem;

namespace
{

// The names in the folder, sorted.
std::vector<std::string> Names(const Fixtures::CTempDir& dir)
{
    // Sorting makes the comparisons independent of the order the folder lists its entries.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.GetPath()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(CliNameCommandsTest, RenameSkipsClashesAndDryRunRenamesNothing)
{
    Fixtures::CTempDir dir;
    WriteTagged(dir.PathOf("a.mp3"), u"Song", u"Band");
    WriteTagged(dir.PathOf("b.mp3"), u"Song", u"Band"); // the same new name as a.mp3
    WriteTagged(dir.PathOf("c.mp3"), u"Other", u"Band");
    WriteTagged(dir.PathOf("d.mp3"), u"Taken", u"Band");
    // An empty file is enough to occupy the name.
    Fixtures::WriteFileBytes(dir.PathOf("band - taken.mp3"), {}); // d's name, in another case
    WriteTagged(dir.PathOf("Band - Done.mp3"), u"Done", u"Band"); // already so named
    // Snapshot to prove the dry run renames nothing.
    const std::vector<std::string> before = Names(dir);
    std::vector<std::string> args{"rename", "--dry-run", "<artist> - <title>"};
    for (const char* pszName : {"a.mp3", "b.mp3", "c.mp3", "d.mp3", "Band - Done.mp3"})
        args.push_back(Arg(dir.PathOf(pszName)));

    // Status 1 because b and d are skipped: b's new name is already claimed by a, and d's target
    // exists in another letter case, with the message naming the target as it would be spelt. The
    // already-named file is neither listed nor reported.
    const tagRUN dry = RunCommand(args);
    EXPECT_EQ(dry.nStatus, 1);
    EXPECT_EQ(dry.strOut, Arg(dir.PathOf("a.mp3")) + " -> " + Arg(dir.PathOf("Band - Song.mp3")) +
                              "\n" + Arg(dir.PathOf("c.mp3")) + " -> " +
                              Arg(dir.PathOf("Band - Other.mp3")) + "\n");
    EXPECT_NE(dry.strErr.find(Arg(dir.PathOf("b.mp3")) + ": another file"), std::string::npos)
        << dry.strErr;
    EXPECT_NE(dry.strErr.find(Arg(dir.PathOf("d.mp3")) + ": 'Band - Taken.mp3' exists"),
              std::string::npos)
        << dry.strErr;
    EXPECT_EQ(dry.strErr.find("Done"), std::string::npos) << dry.strErr;
    EXPECT_EQ(Names(dir), before);

    // Removing "--dry-run" leaves the same command, which must print and report exactly what the
    // dry run did.
    args.erase(args.begin() + 1);
    const tagRUN run = RunCommand(args);
    EXPECT_EQ(run.nStatus, 1);
    EXPECT_EQ(run.strOut, dry.strOut);
    EXPECT_EQ(run.strErr, dry.strErr);
    // a and c are renamed while b and d keep their names; byte order puts the upper-case "Band"
    // names before lower-case ones.
    EXPECT_EQ(Names(dir),
              (std::vector<std::string>{"Band - Done.mp3", "Band - Other.mp3", "Band - Song.mp3",
                                        "b.mp3", "band - taken.mp3", "d.mp3"}));
    // The renamed file still carries its tag.
    EXPECT_EQ(ReadField(dir.PathOf("Band - Song.mp3"), BATCH_TITLE), CString(u"Song"));
}

TEST(CliNameCommandsTest, BadPatternsAreUsageErrorsAndRenameNothing)
{
    Fixtures::CTempDir dir;
    WriteTagged(dir.PathOf("a.mp3"), u"Song", u"Band");
    const std::string strPath = Arg(dir.PathOf("a.mp3"));
    // An empty or blank pattern, an unknown placeholder, a ':' in the result and a stray '>' are
    // each rejected before anything is printed.
    for (const char* pszPattern : {"", "   ", "<bogus> - <title>", "<title>: x", "<title>>"})
    {
        const tagRUN run = RunCommand({"rename", pszPattern, strPath});
        EXPECT_EQ(run.nStatus, 2) << pszPattern;
        EXPECT_EQ(run.strOut, "") << pszPattern;
    }
    // A counter step of 0 is a usage error.
    EXPECT_EQ(RunCommand({"rename", "<counter> <title>", "--counter-step", "0", strPath}).nStatus,
              2);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"a.mp3"});

    // The counter as asked for, padded to its digits.
    const tagRUN run = RunCommand(
        {"rename", "<counter> <title>", "--counter-start", "7", "--counter-digits", "2", strPath});
    EXPECT_EQ(run.nStatus, 0) << run.strErr;
    // Start 7 padded to 2 digits gives "07".
    EXPECT_EQ(Names(dir), std::vector<std::string>{"07 Song.mp3"});
}

TEST(CliNameCommandsTest, FromNameSetsTheFieldsTheNameGives)
{
    Fixtures::CTempDir dir;
    fs::create_directory(dir.PathOf("The Band"));
    // The folder level gives the artist through the "<artist>/" part of the pattern.
    const fs::path matching = dir.PathOf("The Band") / "07 - First Light.mp3";
    const fs::path other = dir.PathOf("The Band") / "no dash.mp3";
    WriteTagged(matching, u"old", u"old", u"1");
    WriteTagged(other, u"kept");

    // Two placeholders with nothing between them cannot be split, so it is a usage error.
    EXPECT_EQ(RunCommand({"from-name", "<title><artist>", Arg(matching)}).nStatus, 2);
    const tagRUN dry =
        RunCommand({"from-name", "--dry-run", "<artist>/<track> - <title>", Arg(matching)});
    EXPECT_EQ(dry.nStatus, 0);
    EXPECT_EQ(ReadField(matching, BATCH_TITLE), CString(u"old"));

    const tagRUN run =
        RunCommand({"from-name", "<artist>/<track> - <title>", Arg(matching), Arg(other)});
    // Status 1 because "no dash.mp3" does not match; the matching file is still written, and the
    // other keeps its title.
    EXPECT_EQ(run.nStatus, 1);
    EXPECT_EQ(run.strOut, dry.strOut);
    EXPECT_EQ(run.strOut, Arg(matching) + "\n  Title: \"First Light\"\n  Artist: \"The Band\"\n"
                                          "  Track: \"07\"\n");
    EXPECT_NE(run.strErr.find(Arg(other) + ": the name does not match"), std::string::npos);
    EXPECT_EQ(ReadField(matching, BATCH_TITLE), CString(u"First Light"));
    EXPECT_EQ(ReadField(matching, BATCH_ARTIST), CString(u"The Band"));
    // The track is stored as parsed, with its leading zero.
    EXPECT_EQ(ReadField(matching, BATCH_TRACK), CString(u"07"));
    EXPECT_EQ(ReadField(other, BATCH_TITLE), CString(u"kept"));
}
