// A save in place killed after each of its steps (every write, flush and rename of the journal
// and of the file): once the recovery of the next start has run, the file and its other link are
// byte for byte the old or the new file and no journal is left. A journal cut short or damaged
// is discarded and leaves the file as it was.

// The tests need the processes, signals and links of POSIX systems.
#ifndef _WIN32

#include "ChildProcess.h"
#include "SaveFiles.h"

#include "tags/file/SaveJournal.h"
#include "tags/id3v1/ID3v1.h"

#include <signal.h>
#include <unistd.h>

using namespace SaveFiles;

namespace
{

struct tagSAVE
{
    const char* pszName;
    Bytes original;
    std::function<BOOL(CMpegFile&)> save;
};

std::vector<tagSAVE> Saves()
{
    const Bytes audio = Audio(3, 30);
    return {
        {"tag grows, block replaced", Concat({V2Tag("Old", 16), audio, V1Block("Old")}),
         [](CMpegFile& file)
         {
             SetTitle(file, CString(u'g', 2000));
             file.GetID3v1(TRUE)->SetTitle(u"Grown");
             return file.SaveTags(TAG_ID3V1 | TAG_ID3V2);
         }},
        {"tag shrinks", Concat({V2Tag("Old", 3000), audio}),
         [](CMpegFile& file)
         {
             SetTitle(file, u"Shrunk");
             file.GetID3v2(FALSE)->m_pHeader->m_nSize = 0;
             return file.SaveTags(TAG_ID3V2);
         }},
        {"tag removed", Concat({V2Tag("Old", 500), audio, V1Block("Old")}),
         [](CMpegFile& file) { return file.RemoveTags(TAG_ID3V2); }},
    };
}

class SaveJournalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_dir.PathOf("a.mp3");
        m_link = m_dir.PathOf("b.mp3");
    }

    // The original under both names, one file.
    void Prepare(const Bytes& original)
    {
        fs::remove(m_link);
        WriteFileBytes(m_path, original);
        ASSERT_EQ(::link(m_path.c_str(), m_link.c_str()), 0);
    }

    // Runs the save in a child that dies at step nKillAt (never for 0); its exit code (128 +
    // SIGKILL when killed). pnSteps, when given, receives the number of steps by a pipe.
    int SaveInChild(const tagSAVE& save, int nKillAt, int* pnSteps = nullptr)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return -1;
        const int rc = ChildProcess::Run(
            [&]
            {
                ::close(fds[0]);
                CMpegFile file(ToCString(m_path), FALSE);
                int nSteps = 0;
                file.m_onJournalStep = [&](int nStep)
                {
                    nSteps = nStep;
                    if (nStep == nKillAt)
                        ::raise(SIGKILL);
                };
                const BOOL bSaved = save.save(file);
                (void)!::write(fds[1], &nSteps, sizeof(nSteps));
                return bSaved ? 0 : 3;
            });
        ::close(fds[1]);
        int nSteps = 0;
        if (pnSteps && ::read(fds[0], &nSteps, sizeof(nSteps)) == sizeof(nSteps))
            *pnSteps = nSteps;
        ::close(fds[0]);
        return rc;
    }

    CTempDir m_dir;
    CStateHome m_state{m_dir.PathOf("state")};
    fs::path m_path;
    fs::path m_link;
};

} // namespace

TEST_F(SaveJournalTest, AKillAtEveryStepLeavesTheOldOrTheNewFileOnceRecovered)
{
    for (const tagSAVE& save : Saves())
    {
        SCOPED_TRACE(save.pszName);
        Prepare(save.original);
        int nSteps = 0;
        ASSERT_EQ(SaveInChild(save, 0, &nSteps), 0);
        const Bytes expected = ReadFileBytes(m_path);
        ASSERT_NE(expected, save.original);
        // The journal's head, its bytes, checksum, flush, rename and folder flush; the file's
        // writes and flush; the journal's removal.
        ASSERT_GE(nSteps, 9);

        int nOld = 0;
        int nNew = 0;
        for (int nKillAt = 1; nKillAt <= nSteps; ++nKillAt)
        {
            SCOPED_TRACE(nKillAt);
            Prepare(save.original);
            ASSERT_EQ(SaveInChild(save, nKillAt), 128 + SIGKILL);
            Tags::RecoverInterruptedSaves();
            const Bytes after = ReadFileBytes(m_path);
            const bool bOld = after == save.original;
            ASSERT_TRUE(bOld || after == expected) << "a file of " << after.size() << " bytes";
            EXPECT_EQ(ReadFileBytes(m_link), after);
            EXPECT_EQ(m_state.Journals(), std::vector<std::string>{});
            nOld += bOld;
            nNew += !bOld;
        }
        // Killed before its journal was complete, the save left the old file; once its
        // journal was removed, the new one.
        EXPECT_GE(nOld, 6);
        EXPECT_GE(nNew, 1);
    }
}

TEST_F(SaveJournalTest, ADamagedJournalIsDiscardedAndLeavesTheFileAsItWas)
{
    const tagSAVE save = Saves()[0];
    Prepare(save.original);
    int nSteps = 0;
    ASSERT_EQ(SaveInChild(save, 0, &nSteps), 0);

    // Killed while the journal is written: a temporary journal is left.
    Prepare(save.original);
    ASSERT_EQ(SaveInChild(save, 2), 128 + SIGKILL);
    ASSERT_EQ(m_state.Journals().size(), 1u);
    EXPECT_EQ(Tags::RecoverInterruptedSaves(), 0);
    EXPECT_EQ(ReadFileBytes(m_path), save.original);
    EXPECT_EQ(m_state.Journals(), std::vector<std::string>{});

    // A complete journal (killed just after its folder was flushed, the file untouched) that
    // is then cut short, or has one byte changed: it fails its checksum and goes.
    for (const char* pszDamage : {"cut short", "byte changed"})
    {
        SCOPED_TRACE(pszDamage);
        Prepare(save.original);
        int nComplete = 0;
        // The first step after which a journal with the final name exists.
        for (int nKillAt = 1; nKillAt <= nSteps && nComplete == 0; ++nKillAt)
        {
            Prepare(save.original);
            ASSERT_EQ(SaveInChild(save, nKillAt), 128 + SIGKILL);
            const std::vector<std::string> arr = m_state.Journals();
            if (arr.size() == 1 && arr[0].ends_with(".journal"))
                nComplete = nKillAt;
            else
                Tags::RecoverInterruptedSaves();
        }
        ASSERT_GT(nComplete, 0);
        ASSERT_EQ(ReadFileBytes(m_path), save.original);
        const fs::path journal = m_state.GetJournalFolder() / m_state.Journals()[0];
        Bytes bytes = ReadFileBytes(journal);
        if (std::string(pszDamage) == "cut short")
            bytes.resize(bytes.size() / 2);
        else
            bytes[bytes.size() / 2] ^= 0x40;
        WriteFileBytes(journal, bytes);
        // As if the file had been half written meanwhile: the damaged journal is not believed.
        Bytes touched = save.original;
        touched[0] = 'X';
        WriteFileBytes(m_path, touched);
        EXPECT_EQ(Tags::RecoverInterruptedSaves(), 0);
        EXPECT_EQ(ReadFileBytes(m_path), touched);
        EXPECT_EQ(m_state.Journals(), std::vector<std::string>{});
    }
}

TEST_F(SaveJournalTest, ASaveOfAFileWithAnInterruptedSavePutsItBackAndRefuses)
{
    const tagSAVE save = Saves()[0];
    Prepare(save.original);
    int nSteps = 0;
    ASSERT_EQ(SaveInChild(save, 0, &nSteps), 0);
    Prepare(save.original);
    // Killed after the first write into the file.
    ASSERT_EQ(SaveInChild(save, 8), 128 + SIGKILL);
    ASSERT_NE(ReadFileBytes(m_path), save.original);
    {
        CMpegFile file(ToCString(m_path), FALSE);
        EXPECT_THROW(save.save(file), CFileException);
        EXPECT_EQ(file.GetFailureText(), CString(Tags::FAILURE_SAVE_UNDONE));
    }
    EXPECT_EQ(ReadFileBytes(m_path), save.original);
    EXPECT_EQ(m_state.Journals(), std::vector<std::string>{});
}

#endif // _WIN32
