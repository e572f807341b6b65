#include "EditorFiles.h"

#include "editor/TagSnapshot.h"
#include "fixtures/FileBytes.h"
#include "fixtures/TempDir.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Another program's write of one byte in place, with the file's write time put back after it:
// neither the length nor the time tells.
void FlipByteKeepingTime(const std::filesystem::path& path, off_t nOffset)
{
    struct stat st = {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const int fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    unsigned char ch = 0;
    ASSERT_EQ(::pread(fd, &ch, 1, nOffset), 1);
    ch ^= 1;
    ASSERT_EQ(::pwrite(fd, &ch, 1, nOffset), 1);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
}

} // namespace

TEST(TagSnapshotTest, TellsAnotherProgramsWriteByTheTagBytes)
{
    Fixtures::CTempDir dir;
    const std::filesystem::path path = dir.PathOf("song.mp3");
    Fixtures::WriteFileBytes(path, EditorFiles::Audio());
    EditorFiles::SaveBothTags(dir.StrPathOf("song.mp3"), u"Title");
    const auto nLength = static_cast<off_t>(std::filesystem::file_size(path));

    Tags::CMpegFile file(dir.StrPathOf("song.mp3"), FALSE);
    const tagTAGSNAPSHOT snapshot = TakeTagSnapshot(file);
    EXPECT_TRUE(IsFileAsSnapshot(file, snapshot));
    // A byte of the ID3v2 tag, then one of the ID3v1 block; each put back again.
    for (const off_t nOffset : {off_t(20), nLength - 100})
    {
        FlipByteKeepingTime(path, nOffset);
        EXPECT_FALSE(IsFileAsSnapshot(file, snapshot)) << nOffset;
        FlipByteKeepingTime(path, nOffset);
        EXPECT_TRUE(IsFileAsSnapshot(file, snapshot)) << nOffset;
    }
    // Another file put in its place under its name.
    std::filesystem::copy_file(path, dir.PathOf("copy.mp3"));
    std::filesystem::rename(dir.PathOf("copy.mp3"), path);
    EXPECT_FALSE(IsFileAsSnapshot(file, snapshot));
}
#endif
