// Saves that move the audio keep the file itself: its inode and every link to it, its owner,
// group, mode and extended attributes, also for a user who may write the file but could not
// make a new one like it (another user's file, a folder he may not write). The journal such a
// save in place keeps is gone once it is complete.

// The tests need the links, owners and extended attributes of POSIX systems.
#ifndef _WIN32

#include "ChildProcess.h"
#include "SaveFiles.h"

#include "tags/id3v1/ID3v1.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace SaveFiles;

namespace
{

constexpr uid_t nNobody = 65534;

struct stat StatOf(const fs::path& path)
{
    struct stat st = {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// The saves that move the audio: through ReplaceHeadAndTail, ReplaceHead (growing and
// shrinking) and RemoveRange.
struct tagMOVE
{
    const char* pszName;
    std::function<BOOL(CMpegFile&)> save;
};

const std::vector<tagMOVE>& Moves()
{
    static const std::vector<tagMOVE> arr = {
        {"tag grows, block replaced",
         [](CMpegFile& file)
         {
             SetTitle(file, CString(u'g', 3000));
             file.GetID3v1(TRUE)->SetTitle(u"New");
             return file.SaveTags(TAG_ID3V1 | TAG_ID3V2);
         }},
        {"tag shrinks",
         [](CMpegFile& file)
         {
             SetTitle(file, u"Small");
             file.GetID3v2(FALSE)->m_pHeader->m_nSize = 0;
             return file.SaveTags(TAG_ID3V2);
         }},
        {"tag removed", [](CMpegFile& file) { return file.RemoveTags(TAG_ID3V2); }},
    };
    return arr;
}

class FileIdentityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ordinary user must pass through the folders down to the file.
        ASSERT_EQ(::chmod(m_dir.GetPath().c_str(), 0711), 0);
        m_folder = m_dir.PathOf("music");
        fs::create_directory(m_folder);
        m_path = m_folder / "a.mp3";
        m_original = Concat({V2Tag("Old", 1500), Audio(7, 40), V1Block("Old")});
    }

    CString StrPath() const { return ToCString(m_path); }

    // What the save makes of the original in a file of its own: the expected bytes.
    Bytes Expected(const tagMOVE& move)
    {
        const fs::path path = m_dir.PathOf("expected.mp3");
        WriteFileBytes(path, m_original);
        {
            CMpegFile file(ToCString(path), FALSE);
            EXPECT_TRUE(move.save(file));
        }
        return ReadFileBytes(path);
    }

    CTempDir m_dir;
    CStateHome m_state{m_dir.PathOf("state")};
    fs::path m_folder;
    fs::path m_path;
    Bytes m_original;
};

} // namespace

TEST_F(FileIdentityTest, EveryLinkSeesTheSaveOfTheOneFile)
{
    const fs::path link = m_dir.PathOf("link.mp3");
    for (const tagMOVE& move : Moves())
    {
        SCOPED_TRACE(move.pszName);
        const Bytes expected = Expected(move);
        fs::remove(link);
        WriteFileBytes(m_path, m_original);
        ASSERT_EQ(::link(m_path.c_str(), link.c_str()), 0);
        const ino_t nInode = StatOf(m_path).st_ino;
        {
            CMpegFile file(StrPath(), FALSE);
            ASSERT_TRUE(move.save(file));
            // The container goes on with the same file.
            EXPECT_EQ(file.GetLength(), expected.size());
        }
        EXPECT_EQ(ReadFileBytes(m_path), expected);
        EXPECT_EQ(ReadFileBytes(link), expected);
        EXPECT_EQ(StatOf(m_path).st_ino, nInode);
        EXPECT_EQ(StatOf(m_path).st_nlink, 2u);
        EXPECT_EQ(m_state.Journals(), std::vector<std::string>{});
        // Nothing beside the file either.
        EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
    }
}

TEST_F(FileIdentityTest, OwnerGroupModeAndExtendedAttributesAreKept)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give the file another user";
    WriteFileBytes(m_path, m_original);
    const bool bXattr = ::setxattr(m_path.c_str(), "user.tagwright", "kept", 4, 0) == 0;
    ASSERT_EQ(::chown(m_path.c_str(), 4321, 5432), 0);
    ASSERT_EQ(::chmod(m_path.c_str(), 02640), 0);
    {
        CMpegFile file(StrPath(), FALSE);
        ASSERT_TRUE(Moves()[0].save(file));
    }
    EXPECT_EQ(ReadFileBytes(m_path), Expected(Moves()[0]));
    const struct stat st = StatOf(m_path);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 5432u);
    EXPECT_EQ(st.st_mode & 07777, 02640u);
    if (bXattr)
    {
        char szValue[16] = {};
        EXPECT_EQ(::getxattr(m_path.c_str(), "user.tagwright", szValue, sizeof(szValue)), 4);
        EXPECT_STREQ(szValue, "kept");
    }
}

// For an ordinary user: another user's file he may write, and his own file in a folder he may
// not write. A new file would be his, or could not be made at all; the save goes in place.
TEST_F(FileIdentityTest, AnOrdinaryUserSavesFilesHeCouldNotReplace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the test makes the files of two users and becomes one of them";
    // The ordinary user's own state folder.
    const fs::path state = m_dir.PathOf("nobody-state");
    fs::create_directory(state);
    ASSERT_EQ(::chown(state.c_str(), nNobody, nNobody), 0);
    struct tagCASE
    {
        const char* pszName;
        uid_t nOwner;
        mode_t nFolderMode;
    };
    for (const tagCASE& c : {tagCASE{"another user's file", 0, 0777},
                             tagCASE{"a folder he may not write", nNobody, 0555}})
    {
        for (const tagMOVE& move : Moves())
        {
            SCOPED_TRACE(std::string(c.pszName) + ", " + move.pszName);
            const Bytes expected = Expected(move);
            ASSERT_EQ(::chmod(m_folder.c_str(), 0755), 0);
            WriteFileBytes(m_path, m_original);
            ASSERT_EQ(::chown(m_path.c_str(), c.nOwner, c.nOwner), 0);
            ASSERT_EQ(::chmod(m_path.c_str(), 0666), 0);
            ASSERT_EQ(::chmod(m_folder.c_str(), c.nFolderMode), 0);
            const ino_t nInode = StatOf(m_path).st_ino;
            const int rc = ChildProcess::Run(
                [&]
                {
                    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
                    if (!ChildProcess::DropRoot())
                        return ChildProcess::CANNOT_PREPARE;
                    CMpegFile file(StrPath(), FALSE);
                    if (file.m_hFile == INVALID_HANDLE_VALUE || file.m_bReadOnly)
                        return 4;
                    return move.save(file) ? 0 : 3;
                });
            if (rc == ChildProcess::CANNOT_PREPARE)
                GTEST_SKIP() << "cannot become an ordinary user";
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(ReadFileBytes(m_path), expected);
            const struct stat st = StatOf(m_path);
            EXPECT_EQ(st.st_ino, nInode);
            EXPECT_EQ(st.st_uid, c.nOwner);
            EXPECT_EQ(st.st_gid, c.nOwner);
            EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
            EXPECT_EQ(std::distance(fs::directory_iterator(state / "tagwright"),
                                    fs::directory_iterator()),
                      0);
        }
    }
    ::chmod(m_folder.c_str(), 0755);
}

#endif // _WIN32
