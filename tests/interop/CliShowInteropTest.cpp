// tagwright-cli show --json over the whole corpus, read in place, against mutagen: one run of the
// program and one of the checking script for all files.

#include "interop/PeerProcess.h"
#include "interop/TagRecords.h"

#include "fixtures/FileBytes.h"
#include "fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace Fixtures;
using namespace Interop;

namespace
{

// Where the two readers differ for a good reason: (file under the corpus, what differs) and why.
const std::map<std::pair<std::string, std::string>, const char*> kExpectedDifferences = {
    // mutagen turns the ID3v1 year into a time stamp: "0" comes back as "0000".
    {{"mutagen/apev2-lyricsv2.mp3", "id3v1"}, "year as a time stamp"},
    // mutagen strips the spaces around ID3v1 fields; the library keeps a leading one.
    {{"taglib/rare_frames.mp3", "id3v1"}, "leading space of the comment"},
    // mutagen leaves out frames that hold nothing (an empty WXXX, text frames without a value);
    // the library shows them as they are in the file.
    {{"mutagen/bad-POPM-frame.mp3", "frames"}, "empty WXXX"},
    {{"mutagen/vbri.mp3", "frames"}, "empty TENC, WXXX, TCOP, TOPE, TCOM"},
    // mutagen merges text frames with the same ID into one; the library keeps both.
    {{"mutagen/silence-44-s.mp3", "frames"}, "two TPE1 frames"},
    // ID3v2.2 IDs: the library reads TYE as TDRC and keeps TDA and RVA, which it has no
    // four-character form for; mutagen reads TYE as TYER, TDA as TDAT, RVA as RVAD.
    {{"mutagen/id3v22-test.mp3", "frames"}, "TYE"},
    {{"taglib/id3v22-tda.mp3", "frames"}, "TDA, TYE"},
    {{"taglib/itunes10.mp3", "frames"}, "TYE, RVA"},
};

} // namespace

TEST(CliShowInteropTest, JsonOfEveryCorpusFileAgreesWithMutagen)
{
    const std::filesystem::path corpus = std::filesystem::path(TW_CORPUS_DIR).lexically_normal();
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".mp3")
            files.insert(entry.path().lexically_relative(corpus).string());
    }
    ASSERT_FALSE(files.empty());

    const CTempDir dir;
    const std::vector<std::string> command = {std::string(TW_BIN_DIR) + "/tagwright-cli", "show",
                                              "--json", "-r", corpus.string()};
    const tagPROCESSRESULT show = RunProcess(command, PeerEnvironment(dir.PathOf("home")));
    ASSERT_EQ(show.nExitCode, 0) << Describe(command, show);
    EXPECT_EQ(show.strErr, "");
    const std::filesystem::path output = dir.PathOf("show.jsonl");
    WriteFileBytes(output, BytesOf(show.strOut));

    const std::vector<std::string> check = {
        PythonPath(), std::string(TW_INTEROP_DIR) + "/cli_show_check.py", output.string()};
    const tagPROCESSRESULT result = RunProcess(
        check, {"LC_ALL=C.UTF-8", "PYTHONIOENCODING=utf-8", "PYTHONHOME", "PYTHONPATH"}, 300);
    ASSERT_EQ(result.nExitCode, 0) << Describe(check, result);

    std::set<std::string> compared;
    std::set<std::pair<std::string, std::string>> differences;
    std::string strFile;
    for (const Record& r : ParseRecords(result.strOut))
    {
        if (r[0] == "INVALID")
            ADD_FAILURE() << "line " << r.at(1) << " is not valid JSON: " << r.at(2);
        else if (r[0] == "ERROR")
            ADD_FAILURE() << r.at(1) << " was not read";
        else if (r[0] == "FILE")
        {
            strFile = std::filesystem::path(r.at(1)).lexically_relative(corpus).string();
            compared.insert(strFile);
        }
        else if (r[0] == "DIFF")
        {
            differences.insert({strFile, r.at(1)});
            if (!kExpectedDifferences.contains({strFile, r.at(1)}))
                ADD_FAILURE() << strFile << ": " << r.at(1) << "\n  ours:    " << r.at(2)
                              << "\n  mutagen: " << r.at(3);
        }
    }
    EXPECT_EQ(compared, files);
    // Each exception still happens; one that no longer does is to be taken off the list.
    for (const auto& [key, pszWhy] : kExpectedDifferences)
        EXPECT_TRUE(differences.contains(key)) << key.first << " " << key.second << ": " << pszWhy;
}
