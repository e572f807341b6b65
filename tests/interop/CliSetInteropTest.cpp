// tagwright-cli set, the built program, over a few files with texts beyond ASCII and a picture,
// as ID3v2.3 in UTF-16 and ID3v2.4 in UTF-8: mutagen, eyeD3 and ffprobe read what it wrote, and
// the audio stays as it was.

#include "interop/InteropFiles.h"
#include "interop/PeerProcess.h"
#include "interop/TagRecords.h"

#include "fixtures/FileBytes.h"
#include "fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace Fixtures;
using namespace Interop;

namespace
{

// Prints, for each file, its ID3v2 version, each ID3v2 frame mutagen reads, untranslated (TYER
// stays TYER), and the artist, track and genre of its ID3v1 block: "NAME<TAB>ID<TAB>fields...".
constexpr const char* kScript = R"(import os, sys
from mutagen.id3 import ID3
from mutagen.id3._id3v1 import ParseID3v1
for path in sys.argv[1:]:
    tag = ID3(path, translate=False, load_v1=False)
    name = os.path.basename(path)
    print(name, "version", "%d.%d" % tag.version[:2], sep="\t")
    for frame in tag.values():
        fid = frame.FrameID
        if fid == "APIC":
            print(name, fid, frame.mime, int(frame.type), frame.desc, frame.data.hex(), sep="\t")
        elif fid == "COMM":
            print(name, fid, int(frame.encoding), frame.lang, frame.desc, frame.text[0], sep="\t")
        elif fid == "TXXX":
            print(name, fid, int(frame.encoding), frame.desc, frame.text[0], sep="\t")
        else:
            print(name, fid, int(frame.encoding), "/".join(str(t) for t in frame.text), sep="\t")
    with open(path, "rb") as f:
        f.seek(-128, 2)
        v1 = ParseID3v1(f.read())
    print(name, "ID3v1", v1["TPE1"].text[0], v1["TRCK"].text[0], v1["TCON"].text[0], sep="\t")
)";

// The values mix several scripts, and kMood ends in a character beyond the Basic Multilingual
// Plane, so the UTF-16 run must write a surrogate pair. They are UTF-8 here, as mutagen, eyeD3 and
// ffprobe print them.
const std::string kTitle = "Grüße aus 東京";
const std::string kArtist = "Björk";
const std::string kAlbum = "Ελληνικά";
const std::string kComment = "Ça va ☕";
const std::string kMood = "ruhig 🌙";

// Splits the output at newlines and sorts the lines, so the comparison does not depend on the
// order of files or frames. getline drops each newline and adds no empty line after the last one.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string strLine; std::getline(in, strLine);)
        lines.push_back(strLine);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The frames set writes for the values, as mutagen prints them.
std::vector<std::string> Expected(const std::string& strName, int nVersion, int nEncoding)
{
    // Each line starts with the file name and the encoding byte mutagen prints (1 UTF-16, 3
    // UTF-8). For example, Expected("v24.mp3", 4, 3) yields "v24.mp3\tTDRC\t3\t1999", and for 2.3
    // the year is TYER. COMM has an empty description between "eng" and the text, and APIC carries
    // no encoding field, as in kScript.
    const std::string n = strName + "\t";
    const std::string e = std::to_string(nEncoding) + "\t";
    std::vector<std::string> lines = {
        n + "version\t2." + std::to_string(nVersion),
        n + "TIT2\t" + e + kTitle,
        n + "TPE1\t" + e + kArtist,
        n + "TALB\t" + e + kAlbum,
        n + "TRCK\t" + e + "7/9",
        n + (nVersion == 4 ? "TDRC\t" : "TYER\t") + e + "1999",
        n + "TCON\t" + e + "Jazz",
        n + "COMM\t" + e + "eng\t\t" + kComment,
        n + "TXXX\t" + e + "MOOD\t" + kMood,
        n + "APIC\timage/png\t3\tVorderseite\t" + Hex(TestPng()),
        // ID3v1 holds the track's number and the genre as its index (8 Jazz).
        n + "ID3v1\t" + kArtist + "\t7\t8",
    };
    // Sorted like Lines, so the per-file lists can be joined and sorted again before the
    // comparison.
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

TEST(CliSetInteropTest, PeersReadWhatSetWroteInBothVersions)
{
    // Three copies of the fixture audio. The two v23 files go through one run, so a single set
    // over several files is covered too.
    CTempDir dir;
    const std::string strHome = dir.PathOf("home").string();
    const std::vector<std::string> env = PeerEnvironment(dir.PathOf("home"));
    WriteFileBytes(dir.PathOf("cover.png"), TestPng());
    std::vector<std::string> paths;
    for (const char* pszName : {"v23a.mp3", "v23b.mp3", "v24.mp3"})
    {
        WriteFileBytes(dir.PathOf(pszName), FixtureAudio());
        paths.push_back(dir.PathOf(pszName).string());
    }

    // TW_BIN_DIR is a string literal, joined with the program name by adjacent-literal
    // concatenation.
    const std::string strCli = TW_BIN_DIR "/tagwright-cli";
    // These values are shared by both runs. "--frame" and "--picture" each take the next argument.
    // "cover.png:front:Vorderseite" is expected back as APIC type 3 with that description and the
    // PNG's bytes.
    const std::vector<std::string> values = {"title=" + kTitle,
                                             "artist=" + kArtist,
                                             "album=" + kAlbum,
                                             "track=7/9",
                                             "year=1999",
                                             "genre=Jazz",
                                             "comment=" + kComment,
                                             "--frame",
                                             "TXXX:MOOD=" + kMood,
                                             "--picture",
                                             dir.PathOf("cover.png").string() +
                                                 ":front:Vorderseite"};
    // Two runs: ID3v2.3 in UTF-16 over v23a and v23b, then ID3v2.4 in UTF-8 over v24.
    for (const auto& [options, files] :
         {std::pair{std::vector<std::string>{"--id3v2-version", "3", "--encoding", "utf16"},
                    std::vector<std::string>{paths[0], paths[1]}},
          std::pair{std::vector<std::string>{"--id3v2-version", "4", "--encoding", "utf8"},
                    std::vector<std::string>{paths[2]}}})
    {
        // Arguments in the order program, subcommand, version and encoding options, values, files.
        std::vector<std::string> args = {strCli, "set"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), values.begin(), values.end());
        args.insert(args.end(), files.begin(), files.end());
        const tagPROCESSRESULT result = RunProcess(args, env);
        // Describe puts the command and its output into the failure message.
        ASSERT_EQ(result.nExitCode, 0) << Describe(args, result);
    }

    // mutagen, once for every file.
    std::vector<std::string> command = {PythonPath(), "-c", kScript};
    // All three files go to one Python run; kScript loops over sys.argv[1:].
    command.insert(command.end(), paths.begin(), paths.end());
    const tagPROCESSRESULT mutagen = RunProcess(command, env);
    ASSERT_EQ(mutagen.nExitCode, 0) << Describe(command, mutagen);
    std::vector<std::string> expected;
    // The encoding expected per file follows from its run: 1 for the two UTF-16 files, 3 for the
    // UTF-8 one.
    for (const auto& [pszName, nVersion, nEncoding] :
         {std::tuple{"v23a.mp3", 3, 1}, std::tuple{"v23b.mp3", 3, 1}, std::tuple{"v24.mp3", 4, 3}})
    {
        const std::vector<std::string> lines = Expected(pszName, nVersion, nEncoding);
        expected.insert(expected.end(), lines.begin(), lines.end());
    }
    // The joined lists must be sorted as a whole, because Lines sorts all of mutagen's output
    // together.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Lines(mutagen.strOut), expected);

    // eyeD3, once for every file.
    command = {"eyeD3", "--no-color", "--no-config", "-v"};
    command.insert(command.end(), paths.begin(), paths.end());
    const tagPROCESSRESULT eyed3 = RunProcess(command, env);
    ASSERT_EQ(eyed3.nExitCode, 0) << Describe(command, eyed3);
    // eyeD3's text is not parsed. Each value only has to occur at least once per file, counted by
    // searching again from one past each hit; more occurrences still pass.
    for (const std::string& value : {kTitle, kArtist, kAlbum, kComment, kMood})
    {
        size_t nCount = 0;
        for (size_t n = eyed3.strOut.find(value); n != std::string::npos;
             n = eyed3.strOut.find(value, n + 1))
            ++nCount;
        EXPECT_GE(nCount, paths.size()) << value << "\n" << eyed3.strOut;
    }

    // ffprobe opens one input a run.
    for (const std::string& path : paths)
    {
        // ffprobe is checked only for the four values named below, and kMood is not among them.
        command = {"ffprobe", "-v", "error", "-show_entries", "format_tags", "-of", "flat", path};
        const tagPROCESSRESULT ffprobe = RunProcess(command, env);
        ASSERT_EQ(ffprobe.nExitCode, 0) << Describe(command, ffprobe);
        for (const std::string& value : {kTitle, kArtist, kAlbum, kComment})
            EXPECT_NE(ffprobe.strOut.find(value), std::string::npos) << value << "\n"
                                                                     << ffprobe.strOut;
    }

    // Writing the tags must leave the audio bytes exactly those of the fixture.
    for (const std::string& path : paths)
        EXPECT_EQ(ContainerAudio(path), FixtureAudio()) << path;
}
