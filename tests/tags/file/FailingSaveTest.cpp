// Saves that the system refuses midway: a file-size limit, the file deleted, replaced by a
// folder or left without its folder between open and save. Each reports failure (FALSE or
// CFileException from the container, exit code 3 from tagdump) and leaves what is on disk exactly
// as it was. A folder without write permission is no failure: the writable file in it is saved
// in place.

// The tests need the processes, signals, locks and permissions of POSIX systems.
#ifndef _WIN32

#include "ChildProcess.h"
#include "SaveFiles.h"

#include "base/Path.h"
#include "tags/id3v1/ID3v1.h"

#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace SaveFiles;

namespace
{

// Results of a save run in a child.
constexpr int SAVE_REPORTED_FAILURE = 3;
constexpr int SAVE_SUCCEEDED = 0;
constexpr int NOT_OPENED = 4;

Bytes Audio()
{
    return SaveFiles::Audio(5, 50);
}

// One kind of save, from an open container.
struct tagSAVE
{
    const char* pszName;
    bool bMovesAudio;
    std::function<BOOL(CMpegFile&)> save;
};

const std::vector<tagSAVE>& Saves()
{
    static const std::vector<tagSAVE> arr = {
        {"tag in place, block replaced", false,
         [](CMpegFile& file)
         {
             SetTitle(file, u"Same size");
             file.GetID3v1(TRUE)->SetTitle(u"New");
             return file.SaveTags(TAG_ID3V1 | TAG_ID3V2);
         }},
        {"tag grows", true,
         [](CMpegFile& file)
         {
             SetTitle(file, CString(u'g', 4000));
             return file.SaveTags(TAG_ID3V2);
         }},
        {"tag grows, block replaced", true,
         [](CMpegFile& file)
         {
             SetTitle(file, CString(u'g', 4000));
             file.GetID3v1(TRUE)->SetTitle(u"New");
             return file.SaveTags(TAG_ID3V1 | TAG_ID3V2);
         }},
        {"tag shrinks", true,
         [](CMpegFile& file)
         {
             SetTitle(file, u"Small");
             file.GetID3v2(FALSE)->m_pHeader->m_nSize = 0;
             return file.SaveTags(TAG_ID3V2);
         }},
        {"tags removed", true,
         [](CMpegFile& file) { return file.RemoveTags(TAG_ID3V1 | TAG_ID3V2); }},
        {"tag removed", true, [](CMpegFile& file) { return file.RemoveTags(TAG_ID3V2); }},
        {"block removed", false, [](CMpegFile& file) { return file.RemoveTags(TAG_ID3V1); }},
    };
    return arr;
}

// The outcome of a save: SAVE_SUCCEEDED, or SAVE_REPORTED_FAILURE for FALSE or an exception.
int Outcome(const std::function<BOOL(CMpegFile&)>& save, CMpegFile& file)
{
    try
    {
        return save(file) ? SAVE_SUCCEEDED : SAVE_REPORTED_FAILURE;
    }
    catch (const CFileException&)
    {
        return SAVE_REPORTED_FAILURE;
    }
}

std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> arr;
    for (const auto& entry : fs::directory_iterator(folder))
        arr.push_back(entry.path().filename().string());
    std::sort(arr.begin(), arr.end());
    return arr;
}

std::string TagDump()
{
    return std::string(TW_BIN_DIR) + "/tagdump";
}

// Runs tagdump with the arguments in a child prepared by prepare(); its exit code.
int RunTagDump(const std::vector<std::string>& arrArgs, const std::function<bool()>& prepare)
{
    return ChildProcess::Run(
        [&]
        {
            if (!prepare())
                return ChildProcess::CANNOT_PREPARE;
            const int fdNull = ::open("/dev/null", O_WRONLY);
            ::dup2(fdNull, STDOUT_FILENO);
            ::dup2(fdNull, STDERR_FILENO);
            std::vector<char*> argv;
            const std::string strProgram = TagDump();
            argv.push_back(const_cast<char*>(strProgram.c_str()));
            for (const std::string& str : arrArgs)
                argv.push_back(const_cast<char*>(str.c_str()));
            argv.push_back(nullptr);
            ::execv(strProgram.c_str(), argv.data());
            return 126;
        });
}

class FailingSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_original = Concat({V2Tag("Old", 300), Audio(), V1Block("Old")});
        m_folder = m_dir.PathOf("music");
        fs::create_directory(m_folder);
        m_path = m_folder / "a.mp3";
        WriteFileBytes(m_path, m_original);
    }

    CString StrPath() const { return Path::FromNative(m_path.native()); }

    void ExpectUntouched() const
    {
        EXPECT_EQ(ReadFileBytes(m_path), m_original);
        EXPECT_EQ(Entries(m_folder), std::vector<std::string>{"a.mp3"});
    }

    // Opens the file in a child, lets prepare() set up the failure, then saves.
    int SaveInChild(const tagSAVE& save, const std::function<bool()>& prepare)
    {
        return ChildProcess::Run(
            [&]
            {
                CMpegFile file(StrPath(), FALSE);
                if (file.m_hFile == INVALID_HANDLE_VALUE || file.m_bReadOnly)
                    return NOT_OPENED;
                if (!prepare())
                    return ChildProcess::CANNOT_PREPARE;
                return Outcome(save.save, file);
            });
    }

    CTempDir m_dir;
    fs::path m_folder;
    fs::path m_path;
    Bytes m_original;
};

} // namespace

TEST_F(FailingSaveTest, FileSizeLimit)
{
    // Half the file: a rewrite cannot write the new file, and no write reaches the end of the
    // old one.
    const rlim_t nLimit = m_original.size() / 2;
    for (const tagSAVE& save : Saves())
    {
        SCOPED_TRACE(save.pszName);
        const int rc = SaveInChild(save, [&] { return ChildProcess::LimitFileSize(nLimit); });
        if (std::string(save.pszName) == "block removed")
        {
            // A cut needs no write.
            EXPECT_EQ(rc, SAVE_SUCCEEDED);
            EXPECT_EQ(ReadFileBytes(m_path), Bytes(m_original.begin(), m_original.end() - 128));
        }
        else
        {
            EXPECT_EQ(rc, SAVE_REPORTED_FAILURE);
            ExpectUntouched();
        }
        WriteFileBytes(m_path, m_original);
    }

    // Just above the file: an appended block is the one write that grows it. It fails, and the
    // tag written in place before it is put back.
    const Bytes noBlock = Concat({V2Tag("Old", 300), Audio()});
    WriteFileBytes(m_path, noBlock);
    const tagSAVE append = {"block appended", false,
                            [](CMpegFile& file)
                            {
                                SetTitle(file, u"Same size");
                                file.GetID3v1(TRUE)->SetTitle(u"New");
                                return file.SaveTags(TAG_ID3V1 | TAG_ID3V2);
                            }};
    EXPECT_EQ(SaveInChild(append, [&] { return ChildProcess::LimitFileSize(noBlock.size()); }),
              SAVE_REPORTED_FAILURE);
    EXPECT_EQ(ReadFileBytes(m_path), noBlock);
    EXPECT_EQ(Entries(m_folder), std::vector<std::string>{"a.mp3"});
}

TEST_F(FailingSaveTest, FolderWithoutWritePermissionIsSavedInPlace)
{
    // An ordinary user may pass the folders above and write the file itself.
    ASSERT_EQ(::chmod(m_dir.GetPath().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(m_path.c_str(), 0666), 0);
    // Root writes anyway: the child becomes an ordinary user first.
    const bool bRoot = ::geteuid() == 0;
    auto prepare = [bRoot] { return !bRoot || ChildProcess::DropRoot(); };
    bool bSkipped = false;
    for (const tagSAVE& save : Saves())
    {
        if (!save.bMovesAudio)
            continue; // a write in place needs no right on the folder anyway
        SCOPED_TRACE(save.pszName);
        // What the save makes of the file where nothing stops it.
        WriteFileBytes(m_path, m_original);
        ASSERT_EQ(SaveInChild(save, [] { return true; }), SAVE_SUCCEEDED);
        const Bytes expected = ReadFileBytes(m_path);
        WriteFileBytes(m_path, m_original);
        struct stat before = {};
        ASSERT_EQ(::stat(m_path.c_str(), &before), 0);
        ASSERT_EQ(::chmod(m_folder.c_str(), 0555), 0);
        // The file is opened before the rights are dropped, as by a program that was allowed to.
        const int rc = SaveInChild(save, prepare);
        ::chmod(m_folder.c_str(), 0755);
        if (rc == ChildProcess::CANNOT_PREPARE)
        {
            bSkipped = true;
            break;
        }
        EXPECT_EQ(rc, SAVE_SUCCEEDED);
        EXPECT_EQ(ReadFileBytes(m_path), expected);
        struct stat after = {};
        ASSERT_EQ(::stat(m_path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(Entries(m_folder), std::vector<std::string>{"a.mp3"});
    }
    if (bSkipped)
        GTEST_SKIP() << "running as root without the right to become another user, for whom "
                        "the folder's permissions count";
}

TEST_F(FailingSaveTest, FileDeletedReplacedOrWithoutItsFolderBetweenOpenAndSave)
{
    struct tagCHANGE
    {
        const char* pszName;
        std::function<bool()> change;
        std::function<void()> check;
    };
    const fs::path path = m_path;
    const fs::path folder = m_folder;
    const std::vector<tagCHANGE> arrChanges = {
        {"deleted", [&] { return ::unlink(path.c_str()) == 0; },
         [&]
         {
             EXPECT_FALSE(fs::exists(path));
             EXPECT_EQ(Entries(folder), std::vector<std::string>{});
         }},
        {"replaced by a folder",
         [&] { return ::unlink(path.c_str()) == 0 && ::mkdir(path.c_str(), 0755) == 0; },
         [&]
         {
             EXPECT_TRUE(fs::is_directory(path));
             EXPECT_TRUE(fs::is_empty(path));
             EXPECT_EQ(Entries(folder), std::vector<std::string>{"a.mp3"});
         }},
        {"replaced by another file",
         [&]
         {
             WriteFileBytes(folder / "other", BytesOf("another file"));
             return ::rename((folder / "other").c_str(), path.c_str()) == 0;
         },
         [&]
         {
             EXPECT_EQ(ReadFileBytes(path), BytesOf("another file"));
             EXPECT_EQ(Entries(folder), std::vector<std::string>{"a.mp3"});
         }},
        {"folder removed",
         [&]
         {
             std::error_code ec;
             return fs::remove_all(folder, ec) > 0;
         },
         [&] { EXPECT_FALSE(fs::exists(folder)); }},
    };
    for (const tagCHANGE& change : arrChanges)
    {
        for (const tagSAVE& save : Saves())
        {
            SCOPED_TRACE(std::string(change.pszName) + ", " + save.pszName);
            fs::remove_all(folder);
            fs::create_directory(folder);
            WriteFileBytes(m_path, m_original);
            EXPECT_EQ(SaveInChild(save, change.change), SAVE_REPORTED_FAILURE);
            change.check();
        }
    }
}

TEST_F(FailingSaveTest, TagDumpReportsFailedSavesWithExitCode3)
{
    if (!fs::exists(TagDump()))
        GTEST_SKIP() << "tagdump is not built: " << TagDump();
    const std::vector<std::string> arrGrow = {"--set", "title=" + std::string(4000, 'g'),
                                              m_path.string()};
    const std::vector<std::string> arrRemove = {"--remove-tags", m_path.string()};

    // A file-size limit.
    for (const auto& args : {arrGrow, arrRemove})
    {
        EXPECT_EQ(
            RunTagDump(args, [&] { return ChildProcess::LimitFileSize(m_original.size() / 2); }),
            3);
        ExpectUntouched();
        WriteFileBytes(m_path, m_original);
    }

    // A folder without write permission, for an ordinary user (who may pass the folders above
    // it and write the file itself): no failure, the file is saved in place.
    ASSERT_EQ(::chmod(m_dir.GetPath().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(m_path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(m_folder.c_str(), 0555), 0);
    const bool bRoot = ::geteuid() == 0;
    bool bSkipped = false;
    for (const auto& args : {arrGrow, arrRemove})
    {
        const int rc = RunTagDump(args, [bRoot] { return !bRoot || ChildProcess::DropRoot(); });
        if (rc == ChildProcess::CANNOT_PREPARE)
        {
            bSkipped = true;
            break;
        }
        EXPECT_EQ(rc, 0);
        EXPECT_NE(ReadFileBytes(m_path), m_original);
        EXPECT_EQ(Entries(m_folder), std::vector<std::string>{"a.mp3"});
        WriteFileBytes(m_path, m_original);
    }
    ::chmod(m_folder.c_str(), 0755);
    if (bSkipped)
        std::cout << "[          ] the folder case was left out: running as root without the "
                     "right to become another user\n";

    // Without limits the same saves work.
    EXPECT_EQ(RunTagDump(arrGrow, [] { return true; }), 0);
    EXPECT_NE(ReadFileBytes(m_path), m_original);
}

#endif // _WIN32
