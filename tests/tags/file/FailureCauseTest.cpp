// A save that fails or is refused says why: the container's GetFailureText names the cause (the
// library's own words, or the system's text for its error), which the reports put after string
// 145.

// The tests need the locks, permissions and processes of POSIX systems.
#ifndef _WIN32

#include "ChildProcess.h"
#include "SaveFiles.h"

#include "tags/id3v2/SyncSafe.h"
#include "tags/id3v2/frames/PrivateFrame.h"

#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace SaveFiles;

namespace
{

CString SystemText(int nErr)
{
    return CString::FromUtf8(std::strerror(nErr));
}

class FailureCauseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(::chmod(m_dir.GetPath().c_str(), 0711), 0);
        m_path = m_dir.PathOf("a.mp3");
        m_original = Concat({V2Tag("Old", 100), Audio(9, 20)});
        WriteFileBytes(m_path, m_original);
    }

    CString StrPath() const { return ToCString(m_path); }

    // Saves a grown title: FALSE, or the exception's message.
    static BOOL Grow(CMpegFile& file)
    {
        SetTitle(file, CString(u'g', 500));
        return file.SaveTags(TAG_ID3V2);
    }

    CTempDir m_dir;
    fs::path m_path;
    Bytes m_original;
};

} // namespace

TEST_F(FailureCauseTest, AFileOpenedOnlyForReading)
{
    // Another program holds the file.
    {
        const int fd = ::open(m_path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_SH), 0);
        CMpegFile file(StrPath(), FALSE);
        ::close(fd);
        ASSERT_TRUE(file.m_bReadOnly);
        EXPECT_FALSE(Grow(file));
        EXPECT_EQ(file.GetFailureText(), CString(Tags::FAILURE_IN_USE));
    }
    // The user may not write it: as an ordinary user when running as root.
    ASSERT_EQ(::chmod(m_path.c_str(), 0444), 0);
    const int rc = ChildProcess::Run(
        [&]
        {
            if (::geteuid() == 0 && !ChildProcess::DropRoot())
                return ChildProcess::CANNOT_PREPARE;
            CMpegFile file(StrPath(), FALSE);
            if (!file.m_bReadOnly)
                return 4;
            return !Grow(file) && file.GetFailureText() == CString(Tags::FAILURE_READ_ONLY) ? 0 : 3;
        });
    if (rc == ChildProcess::CANNOT_PREPARE)
        GTEST_SKIP() << "cannot become an ordinary user";
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ReadFileBytes(m_path), m_original);
}

TEST_F(FailureCauseTest, AFileThatVanished)
{
    {
        CMpegFile file(StrPath(), FALSE);
        ASSERT_NE(file.m_hFile, INVALID_HANDLE_VALUE);
        fs::remove(m_path);
        EXPECT_THROW(Grow(file), CFileException);
        EXPECT_EQ(file.GetFailureText(), SystemText(ENOENT));
    }
    // Gone before it was opened.
    CMpegFile file(StrPath(), FALSE);
    EXPECT_EQ(file.m_hFile, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(file.RemoveTags(TAG_ID3V2));
    EXPECT_EQ(file.GetFailureText(), SystemText(ENOENT));
}

TEST_F(FailureCauseTest, AFileOf4GiB)
{
    // Sparse: it takes no room on the disk.
    ASSERT_EQ(::truncate(m_path.c_str(), 0x100000000LL), 0);
    CMpegFile file(StrPath(), FALSE);
    EXPECT_FALSE(Grow(file));
    EXPECT_EQ(file.GetFailureText(), CString(Tags::FAILURE_FILE_TOO_LARGE));
    EXPECT_FALSE(file.RemoveTags(TAG_ID3V2));
    EXPECT_EQ(file.GetFailureText(), CString(Tags::FAILURE_FILE_TOO_LARGE));
}

TEST_F(FailureCauseTest, ATagThatIsTooLongOnDiskOrToWrite)
{
    // The tag on disk claims to run into the ID3v1 block.
    Bytes overlong = Concat({m_original, V1Block("Old")});
    WriteSyncSafe(overlong.data() + 6, static_cast<UINT>(m_original.size()));
    WriteFileBytes(m_path, overlong);
    {
        CMpegFile file(StrPath(), FALSE);
        EXPECT_FALSE(Grow(file));
        EXPECT_EQ(file.GetFailureText(), CString(Tags::FAILURE_TAG_OVERLONG));
    }
    EXPECT_EQ(ReadFileBytes(m_path), overlong);

    // A tag beyond the 28 bits of its size field, in a child whose memory goes with it.
    WriteFileBytes(m_path, m_original);
    const int rc = ChildProcess::Run(
        [&]
        {
            CMpegFile file(StrPath(), FALSE);
            auto pFrame = std::make_unique<Tags::ID3v2Tag::CPrivateFrame>();
            pFrame->m_strOwner = u"huge";
            pFrame->m_data.assign(Tags::ID3v2Tag::SYNCSAFE_MAX, 0x55);
            file.GetID3v2(TRUE)->AddTail(std::move(pFrame));
            if (file.SaveTags(TAG_ID3V2))
                return 1;
            return file.GetFailureText() == CString(Tags::FAILURE_TAG_TOO_LARGE) ? 0 : 2;
        });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ReadFileBytes(m_path), m_original);
}

#endif // _WIN32
