/*
 * Tests the program's temporary playlist and the folder that holds it, with one branch per
 * platform. On Windows the folder is the system's temporary folder. There GetPlayTarget plays a
 * single file as itself but writes two or more into a fixed-name M3U, which CreateTempPlaylist
 * rewrites and DeleteTempPlaylist removes. On Linux, CRuntimeDir points XDG_RUNTIME_DIR at a test
 * folder, where GetTempFolder makes a private "tagwright" folder. It falls back to a per-user /tmp
 * folder when the runtime folder is unusable, and refuses links, files and other users' folders.
 * When it fails, the playlist path and the multi-file play target come back empty.
 */
#include "PlaylistFiles.h"

#include "base/Path.h"
#include "browser/Playlist.h"
#include "browser/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace PlaylistFiles;
using Fixtures::CTempDir;
using Fixtures::ReadFileBytes;
namespace fs = std::filesystem;

#ifdef _WIN32
// Windows: the system's temporary folder as it is; its access rules are the system's.

TEST(TempFolderTest, TheSystemsTemporaryFolderWithItsSeparator)
{
    CString strFolder;
    ASSERT_TRUE(GetTempFolder(strFolder));
    std::error_code ec;
    const fs::path system = fs::temp_directory_path(ec);
    ASSERT_FALSE(ec);
    // Both sides go through Path::GetFullPath, so two spellings of the same folder compare equal.
    // Appending "" to the system path adds the trailing separator that GetTempFolder includes.
    EXPECT_EQ(Path::GetFullPath(strFolder), Path::GetFullPath(Fixtures::ToCString(system / "")));
    // The folder ends in a backslash, so a file name can be appended directly, as the playlist
    // path below is built.
    EXPECT_EQ(strFolder[strFolder.GetLength() - 1], u'\\');
}

TEST(TempFolderTest, PrivateFolderIsMadeWhenMissingAndOnlyAFolderWillDo)
{
    CTempDir dir;
    WriteText(dir.PathOf("file"), "x");
    // A file in the folder's place is refused, and a missing parent is not created; only the last
    // level is made.
    EXPECT_FALSE(OpenPrivateFolder(dir.StrPathOf("file")));
    EXPECT_FALSE(OpenPrivateFolder(dir.StrPathOf("missing/below")));
    EXPECT_TRUE(OpenPrivateFolder(dir.StrPathOf("made")));
    EXPECT_TRUE(fs::is_directory(dir.PathOf("made")));
    // A second call on the folder it made succeeds as well.
    EXPECT_TRUE(OpenPrivateFolder(dir.StrPathOf("made")));
}

TEST(TempPlaylistTest, PlayTargetAndItsBytes)
{
    CString strFolder;
    ASSERT_TRUE(GetTempFolder(strFolder));
    const CString strPlaylist = strFolder + u"Tagwright.m3u";
    const fs::path playlist(strPlaylist.str());

    // An empty selection gives no target. One file is played as itself, without a playlist. Two or
    // more go through the temporary playlist.
    EXPECT_TRUE(GetPlayTarget({}).IsEmpty());
    EXPECT_EQ(GetPlayTarget({u"C:\\music\\one.mp3"}), u"C:\\music\\one.mp3");
    EXPECT_EQ(GetTempPlaylistPath(), strPlaylist);
    EXPECT_EQ(GetPlayTarget({u"C:\\music\\caf\u00e9.mp3", u"C:\\music\\sub\\b.mp3"}), strPlaylist);
    EXPECT_EQ(TextOf(ReadFileBytes(playlist)),
              "#EXTM3U\r\nC:\\music\\caf\xc3\xa9.mp3\r\nC:\\music\\sub\\b.mp3\r\n");
    // The same file is overwritten, and the two earlier entries are gone.
    EXPECT_EQ(CreateTempPlaylist({u"D:\\x.mp3"}), strPlaylist);
    EXPECT_EQ(TextOf(ReadFileBytes(playlist)), "#EXTM3U\r\nD:\\x.mp3\r\n");
    DeleteTempPlaylist();
    EXPECT_FALSE(fs::exists(playlist));
    // A second delete, with the file already gone, must run without failing.
    DeleteTempPlaylist();
}

#else
// Linux: the private runtime folder and its rules.

namespace
{

// Points XDG_RUNTIME_DIR at a folder for the test's length.
class CRuntimeDir
{
public:
    // The previous value, if any, is kept for the destructor. The final argument 1 lets setenv
    // replace an existing value.
    explicit CRuntimeDir(const std::string& strPath)
    {
        if (const char* psz = std::getenv("XDG_RUNTIME_DIR"))
            m_strOld = psz;
        ::setenv("XDG_RUNTIME_DIR", strPath.c_str(), 1);
    }
    ~CRuntimeDir()
    {
        // The environment is left as it was found, because every later test reads XDG_RUNTIME_DIR
        // again.
        if (m_strOld)
            ::setenv("XDG_RUNTIME_DIR", m_strOld->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }
    // Copying is deleted so that two objects never restore the same variable twice.
    CRuntimeDir(const CRuntimeDir&) = delete;
    CRuntimeDir& operator=(const CRuntimeDir&) = delete;

private:
    // Empty when the variable was unset before, which tells the destructor to unset it rather than
    // set it.
    std::optional<std::string> m_strOld;
};

// lstat reports a symbolic link's own mode, not its target's. The mask 07777 drops the file-type
// bits, so a private folder compares equal to 0700u. A failed lstat is recorded as a test failure
// and yields 0.
mode_t ModeOf(const fs::path& path)
{
    struct stat st = {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

} // namespace

TEST(TempFolderTest, CreatedPrivateInTheRuntimeFolder)
{
    CTempDir dir;
    CRuntimeDir runtime(dir.GetPath().string());
    CString strFolder;
    ASSERT_TRUE(GetTempFolder(strFolder));
    // The folder is "tagwright" directly under the runtime folder, returned with a trailing slash.
    EXPECT_EQ(strFolder, dir.StrPathOf("tagwright") + u"/");
    EXPECT_EQ(ModeOf(dir.PathOf("tagwright")), 0700u);

    // An existing folder of the user that others could enter is closed again.
    ::chmod(dir.PathOf("tagwright").c_str(), 0755);
    // A folder of the user's own that has been opened up to 0755 is tightened back to 0700 rather
    // than refused.
    ASSERT_TRUE(GetTempFolder(strFolder));
    EXPECT_EQ(ModeOf(dir.PathOf("tagwright")), 0700u);
}

TEST(TempFolderTest, FallsBackToTmpWithoutAUsableRuntimeFolder)
{
    CTempDir dir;
    // The effective uid goes into the fallback name; uid 1000, for example, gives
    // "/tmp/tagwright-1000/".
    const CString strExpected =
        FormatString(u"/tmp/tagwright-%u/", static_cast<unsigned>(::geteuid()));
    // A runtime folder that does not exist and a relative path are both unusable, and both lead to
    // the same fallback.
    for (const std::string& strRuntime : {dir.PathOf("missing").string(), std::string("relative")})
    {
        CRuntimeDir runtime(strRuntime);
        CString strFolder;
        ASSERT_TRUE(GetTempFolder(strFolder));
        EXPECT_EQ(strFolder, strExpected);
    }
}

TEST(TempFolderTest, RefusesALinkAFileAndAnotherUsersFolder)
{
    CTempDir dir;
    fs::create_directory(dir.PathOf("target"));
    fs::create_directory_symlink(dir.PathOf("target"), dir.PathOf("link"));
    WriteText(dir.PathOf("file"), "x");
    // A link to a folder is refused, although its target is accepted when given directly. An empty
    // path is refused too.
    EXPECT_FALSE(OpenPrivateFolder(dir.StrPathOf("link")));
    EXPECT_FALSE(OpenPrivateFolder(dir.StrPathOf("file")));
    EXPECT_FALSE(OpenPrivateFolder(dir.StrPathOf("missing/below")));
    EXPECT_FALSE(OpenPrivateFolder(CString()));
    EXPECT_TRUE(OpenPrivateFolder(dir.StrPathOf("target")));

    // The same through the runtime folder.
    CRuntimeDir runtime(dir.GetPath().string());
    // When the runtime folder's "tagwright" entry is a link, GetTempFolder fails outright instead
    // of falling back to /tmp, and leaves its output empty.
    fs::create_directory_symlink(dir.PathOf("target"), dir.PathOf("tagwright"));
    CString strFolder;
    EXPECT_FALSE(GetTempFolder(strFolder));
    EXPECT_TRUE(strFolder.IsEmpty());
    // The failure carries through: no playlist path, and no play target for a two-file selection.
    EXPECT_TRUE(GetTempPlaylistPath().IsEmpty());
    EXPECT_TRUE(GetPlayTarget({u"/a.mp3", u"/b.mp3"}).IsEmpty());
}

TEST(TempFolderTest, RefusesAFolderOwnedByAnotherUser)
{
    // Only root can chown a folder to another uid, so the test is skipped otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "handing a folder to another user needs root";
    CTempDir dir;
    fs::create_directory(dir.PathOf("tagwright"));
    ASSERT_EQ(::chmod(dir.PathOf("tagwright").c_str(), 0700), 0);
    // The mode is 0700, so the owner is the only thing that differs from an accepted folder.
    ASSERT_EQ(::chown(dir.PathOf("tagwright").c_str(), 65534, 65534), 0);
    EXPECT_FALSE(OpenPrivateFolder(dir.StrPathOf("tagwright")));
    CRuntimeDir runtime(dir.GetPath().string());
    CString strFolder;
    EXPECT_FALSE(GetTempFolder(strFolder));

    // A runtime folder of another user is not used at all.
    fs::create_directory(dir.PathOf("foreign"));
    ASSERT_EQ(::chown(dir.PathOf("foreign").c_str(), 65534, 65534), 0);
    CRuntimeDir foreign(dir.PathOf("foreign").string());
    ASSERT_TRUE(GetTempFolder(strFolder));
    EXPECT_EQ(strFolder, FormatString(u"/tmp/tagwright-%u/", static_cast<unsigned>(::geteuid())));
}

TEST(TempPlaylistTest, PlayTargetAndItsBytes)
{
    CTempDir dir;
    CRuntimeDir runtime(dir.GetPath().string());
    const CString strPlaylist = dir.StrPathOf("tagwright/Tagwright.m3u");

    EXPECT_TRUE(GetPlayTarget({}).IsEmpty());
    EXPECT_EQ(GetPlayTarget({u"/music/one.mp3"}), u"/music/one.mp3");
    // A single file writes nothing, so the playlist does not exist yet.
    EXPECT_FALSE(fs::exists(dir.PathOf("tagwright/Tagwright.m3u")));

    // The path is known before the file exists; only a multi-file play target writes it.
    EXPECT_EQ(GetTempPlaylistPath(), strPlaylist);
    EXPECT_EQ(GetPlayTarget({u"/music/caf\u00e9.mp3", u"/music/sub/b.mp3"}), strPlaylist);
    // UTF-8 although the extension is ".m3u", and no #EXTINF lines.
    EXPECT_EQ(TextOf(ReadFileBytes(dir.PathOf("tagwright/Tagwright.m3u"))),
              "#EXTM3U\r\n/music/caf\xc3\xa9.mp3\r\n/music/sub/b.mp3\r\n");

    // Written again, it is truncated. A name with a line break is left out and named.
    CDiagnosticMessages diag;
    // The entry with a line break is skipped and reported in diag. The playlist is still written
    // with the remaining entry, and its path is returned.
    EXPECT_EQ(GetPlayTarget({u"/x.mp3", u"/two\nlines.mp3"}, &diag), strPlaylist);
    EXPECT_EQ(TextOf(ReadFileBytes(dir.PathOf("tagwright/Tagwright.m3u"))),
              "#EXTM3U\r\n/x.mp3\r\n");
    ASSERT_EQ(diag.GetCount(), 1);
    EXPECT_EQ(diag.GetMessages()[0],
              Res::FormatResourceString(Res::IDS_NAME_HAS_LINE_BREAK, u"/two\nlines.mp3"));

    DeleteTempPlaylist();
    EXPECT_FALSE(fs::exists(dir.PathOf("tagwright/Tagwright.m3u")));
    DeleteTempPlaylist(); // nothing left: nothing happens
}

TEST(TempPlaylistTest, AnOldPlaylistIsNotPlayedWhenItCannotBeRewritten)
{
    CTempDir dir;
    CRuntimeDir runtime(dir.GetPath().string());
    // A folder in the playlist's place cannot be replaced by a file.
    fs::create_directories(dir.PathOf("tagwright/Tagwright.m3u"));
    // When the playlist cannot be written, the target is empty, so a stale playlist is never
    // returned.
    EXPECT_TRUE(GetPlayTarget({u"/a.mp3", u"/b.mp3"}).IsEmpty());
}
#endif
