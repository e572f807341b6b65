// Cold load benchmark: a folder of tagged MP3 files as it is opened for the first time after a
// start of the machine. The file list's folder scan loads it with the read-ahead and without it,
// TagLib lists it and reads the same fields; the page cache is emptied before each side. Then
// the same warm. Each side's best of several passes.
//
//   cold_bench [files] [passes]
//
// Emptying the whole cache (/proc/sys/vm/drop_caches) needs root. Without it each file's pages
// are dropped with posix_fadvise(POSIX_FADV_DONTNEED), which leaves the folder and the inodes in
// memory; the line says so. When neither empties the cache the cold line is skipped.

#include "BenchFiles.h"

#include "base/Path.h"
#include "base/String.h"
#include "browser/FileAssocData.h"
#include "browser/FileList.h"
#include "browser/ReadAhead.h"

#include <taglib/mpegfile.h>
#include <taglib/tag.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Bench;

namespace
{

enum class ECacheDrop
{
    System,  // drop_caches: pages, folders and inodes
    PerFile, // DONTNEED on each file: its pages only
    None     // the cache cannot be emptied here
};

BOOL DropSystemCache()
{
    ::sync();
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    const bool bWritten = ::write(fd, "3", 1) == 1;
    ::close(fd);
    return bWritten;
}

void DropFilePages(const std::vector<std::string>& paths)
{
    ::sync();
    for (const std::string& strPath : paths)
    {
        const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// The share of the files' pages that are in memory, from a sample of the files.
double ResidentShare(const std::vector<std::string>& paths)
{
    const long nPage = ::sysconf(_SC_PAGESIZE);
    size_t nPages = 0;
    size_t nResident = 0;
    const size_t nStride = std::max<size_t>(1, paths.size() / 200);
    for (size_t i = 0; i < paths.size(); i += nStride)
    {
        const int fd = ::open(paths[i].c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st = {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size == 0)
        {
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        const size_t nLength = static_cast<size_t>(st.st_size);
        void* pMap = ::mmap(nullptr, nLength, PROT_READ, MAP_SHARED, fd, 0);
        ::close(fd);
        if (pMap == MAP_FAILED)
            continue;
        std::vector<unsigned char> arrResident((nLength + static_cast<size_t>(nPage) - 1) /
                                               static_cast<size_t>(nPage));
        if (::mincore(pMap, nLength, arrResident.data()) == 0)
        {
            nPages += arrResident.size();
            for (const unsigned char ch : arrResident)
                nResident += ch & 1;
        }
        ::munmap(pMap, nLength);
    }
    return nPages ? static_cast<double>(nResident) / static_cast<double>(nPages) : 1.0;
}

// The best way allowed to empty the cache, tried once: the test reads a sample of the files'
// inodes, so it comes before the emptying that counts.
ECacheDrop ChooseCacheDrop(const std::vector<std::string>& paths)
{
    if (DropSystemCache() && ResidentShare(paths) < 0.01)
        return ECacheDrop::System;
    DropFilePages(paths);
    if (ResidentShare(paths) < 0.01)
        return ECacheDrop::PerFile;
    return ECacheDrop::None;
}

void DropCache(ECacheDrop drop, const std::vector<std::string>& paths)
{
    if (drop == ECacheDrop::System)
        DropSystemCache();
    else if (drop == ECacheDrop::PerFile)
        DropFilePages(paths);
}

// The folder loaded into a new file list by its scan, as the window opens a folder.
double ScanWithList(const std::filesystem::path& folder, BOOL bReadAhead, int nFiles, tagSUM& sum)
{
    CQuietBusy busy;
    CFileList list(busy);
    if (!bReadAhead)
        list.SetReadAhead(std::make_unique<CNoReadAhead>());
    const CString strFolder = Path::FromNative(folder.native());
    const double dMicroseconds = MicrosecondsPerItem(
        [&] { list.AddFolder(strFolder, FALSE, nullptr); }, static_cast<size_t>(nFiles));
    if (list.GetCount() != nFiles)
    {
        std::fprintf(stderr, "the scan listed %d files of %d\n", list.GetCount(), nFiles);
        std::exit(1);
    }
    for (int i = 0; i < list.GetCount(); ++i)
    {
        const CFileAssocData& record = *list.GetRecord(i);
        sum.nText +=
            static_cast<size_t>(record.m_strTitle.GetLength() + record.m_strArtist.GetLength() +
                                record.m_strAlbum.GetLength() + record.m_strComment.GetLength());
        sum.nNumbers += record.m_nTrack + record.m_nLength + record.m_nBitrate + record.m_nSize;
    }
    return dMicroseconds;
}

// The folder listed and its MP3 files read in name order with TagLib: the same fields and
// audio properties.
double ScanWithTagLib(const std::filesystem::path& folder, int nFiles, tagSUM& sum)
{
    return MicrosecondsPerItem(
        [&]
        {
            std::vector<std::string> paths;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (entry.path().extension() == ".mp3")
                    paths.push_back(entry.path().string());
            std::sort(paths.begin(), paths.end());
            for (const std::string& strPath : paths)
            {
                TagLib::MPEG::File file(strPath.c_str(), true, TagLib::AudioProperties::Average);
                const TagLib::Tag* pTag = file.tag();
                const TagLib::AudioProperties* pProperties = file.audioProperties();
                if (!file.isValid() || !pTag || !pProperties)
                {
                    std::fprintf(stderr, "TagLib cannot read %s\n", strPath.c_str());
                    std::exit(1);
                }
                sum.nText += pTag->title().size() + pTag->artist().size() + pTag->album().size() +
                             pTag->comment().size();
                sum.nNumbers += static_cast<long long>(pTag->track()) +
                                pProperties->lengthInSeconds() + pProperties->bitrate() +
                                file.length();
            }
        },
        static_cast<size_t>(nFiles));
}

struct tagBEST
{
    double dReadAhead = 1e300;
    double dPlain = 1e300;
    double dTagLib = 1e300;
};

// A goal of 0 prints the line without one.
void PrintLines(const char* pszName, const tagBEST& best, double dGoal, const char* pszNote)
{
    std::printf("%s: tagwright %.2f us/file, taglib %.2f us/file, ratio %.2f", pszName,
                best.dReadAhead, best.dTagLib, best.dReadAhead / best.dTagLib);
    if (dGoal > 0)
        std::printf(" (goal: at most %.2f)", dGoal);
    std::printf("%s\n", pszNote);
    std::printf("%s without read-ahead: tagwright %.2f us/file, taglib %.2f us/file, ratio "
                "%.2f\n",
                pszName, best.dPlain, best.dTagLib, best.dPlain / best.dTagLib);
}

} // namespace

int main(int argc, char** argv)
{
    const int nFiles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int nPasses = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    CBenchFolder folder;
    std::printf("generating %d files in %s\n", nFiles, folder.GetPath().c_str());
    WriteTrackFiles(folder.GetPath(), nFiles);
    std::vector<std::string> paths;
    for (int i = 0; i < nFiles; ++i)
        paths.push_back((folder.GetPath() / TrackName(i)).string());

    tagSUM sumReadAhead;
    tagSUM sumPlain;
    tagSUM sumTagLib;

    // Cold: each side after the cache was emptied, the sides taking turns.
    tagBEST cold;
    const ECacheDrop drop = ChooseCacheDrop(paths);
    for (int nPass = 1; nPass <= nPasses && drop != ECacheDrop::None; ++nPass)
    {
        DropCache(drop, paths);
        const double dReadAhead = ScanWithList(folder.GetPath(), TRUE, nFiles, sumReadAhead);
        DropCache(drop, paths);
        const double dTagLib = ScanWithTagLib(folder.GetPath(), nFiles, sumTagLib);
        DropCache(drop, paths);
        const double dPlain = ScanWithList(folder.GetPath(), FALSE, nFiles, sumPlain);
        std::printf("cold pass %d: tagwright %.2f us/file (without read-ahead %.2f), taglib "
                    "%.2f us/file\n",
                    nPass, dReadAhead, dPlain, dTagLib);
        cold.dReadAhead = std::min(cold.dReadAhead, dReadAhead);
        cold.dPlain = std::min(cold.dPlain, dPlain);
        cold.dTagLib = std::min(cold.dTagLib, dTagLib);
    }

    // Warm: once to fill the cache, then the best of the passes.
    tagBEST warm;
    ScanWithList(folder.GetPath(), TRUE, nFiles, sumReadAhead);
    ScanWithTagLib(folder.GetPath(), nFiles, sumTagLib);
    for (int nPass = 1; nPass <= nPasses + 2; ++nPass)
    {
        warm.dReadAhead =
            std::min(warm.dReadAhead, ScanWithList(folder.GetPath(), TRUE, nFiles, sumReadAhead));
        warm.dTagLib = std::min(warm.dTagLib, ScanWithTagLib(folder.GetPath(), nFiles, sumTagLib));
        warm.dPlain =
            std::min(warm.dPlain, ScanWithList(folder.GetPath(), FALSE, nFiles, sumPlain));
    }

    std::printf("checksums: %zu/%lld, %zu/%lld, %zu/%lld\n", sumReadAhead.nText,
                sumReadAhead.nNumbers, sumPlain.nText, sumPlain.nNumbers, sumTagLib.nText,
                sumTagLib.nNumbers);
    switch (drop)
    {
    case ECacheDrop::System:
        PrintLines("cold load", cold, 0.5, "");
        break;
    case ECacheDrop::PerFile:
        PrintLines("cold load", cold, 0.5,
                   " (cache emptied per file with fadvise DONTNEED: folder and inodes stay)");
        break;
    case ECacheDrop::None:
        std::printf("cold load: skipped: needs root\n");
        break;
    }
    // The whole scan (listing, path index, read-ahead) warm, beside the cold lines; the warm
    // goal is on the record load alone, which record_bench measures.
    PrintLines("warm load", warm, 0,
               " (the folder scan as a whole; the warm goal is record_bench's record load)");
    return 0;
}
