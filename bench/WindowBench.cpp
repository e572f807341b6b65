// Window benchmark: the main window, offscreen unless a platform is named. A folder of 10,000
// tagged files is loaded into the list through the folder pane (selected, then Enter, as a person
// does) and compared with bare record loading of the same files in the same run; a folder of
// 100,000 entries is compared with the 10,000; then 100,000 rows are sorted by every column with
// a header click each. Last, the memory the 100,000 rows take over a load and those sorts.
//
//   window_bench [files] [passes]

#include "BenchFiles.h"

#include "app/ui/App.h"
#include "app/ui/MainFrame.h"
#include "base/Path.h"
#include "browser/ColumnManager.h"
#include "browser/ColumnTable.h"
#include "browser/ui/FileView.h"
#include "browser/ui/FolderBar.h"
#include "browser/ui/FolderView.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>
#include <sys/stat.h>

using namespace Bench;

namespace
{

// Settings, the single-instance socket and the temporary playlist stay inside the work folder.
void IsolateFrom(const std::filesystem::path& work)
{
    const std::filesystem::path config = work / "config";
    const std::filesystem::path runtime = work / "runtime";
    std::filesystem::create_directories(config);
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

// Every column shown, so that every record field is sorted and painted.
void ShowAllColumns(CFileView& view)
{
    std::vector<tagCOLUMNORDERENTRY> entries;
    for (int nIndex = 0; nIndex < FILE_LIST_COLUMN_COUNT; ++nIndex)
        entries.push_back({nIndex, 90});
    if (!view.GetColumnManager().ApplyLayout(entries))
    {
        std::fprintf(stderr, "cannot show every column\n");
        std::exit(1);
    }
}

// Seconds to load the folder through the pane, the list painted after.
double LoadThroughPane(CMainFrame& frame, const std::filesystem::path& folder, int nExpected)
{
    CFolderBar* pPane = frame.GetFolderPane();
    pPane->SelectFolder(Path::FromNative(folder.native()));
    QCoreApplication::processEvents();
    const auto start = Clock::now();
    QTest::keyClick(pPane->GetFolderView(), Qt::Key_Return);
    QCoreApplication::processEvents();
    const double dSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (frame.GetFileView()->GetItemCount() != nExpected)
    {
        std::fprintf(stderr, "the list holds %d items, not %d\n",
                     frame.GetFileView()->GetItemCount(), nExpected);
        std::exit(1);
    }
    return dSeconds;
}

// The heap in use: the bytes of every arena's allocated chunks and of the blocks mapped on their
// own. Freed memory the allocator keeps is not counted.
size_t HeapInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Samples the heap in use every millisecond on a thread of its own while it exists: the peak
// includes what a load or a sort holds only while it runs.
class CHeapSampler
{
public:
    CHeapSampler() : m_thread([this] { Run(); }) {}
    ~CHeapSampler()
    {
        m_bStop = true;
        m_thread.join();
    }
    CHeapSampler(const CHeapSampler&) = delete;
    CHeapSampler& operator=(const CHeapSampler&) = delete;

    size_t GetPeak() const { return std::max(m_nPeak.load(), HeapInUse()); }

private:
    void Run()
    {
        while (!m_bStop)
        {
            m_nPeak = std::max(m_nPeak.load(), HeapInUse());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::atomic<bool> m_bStop{false};
    std::atomic<size_t> m_nPeak{0};
    // Last: the thread starts once the other members exist.
    std::thread m_thread;
};

} // namespace

int main(int argc, char** argv)
{
    const int nFiles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int nPasses = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const int nLarge = nFiles * 10;

    CBenchFolder work;
    IsolateFrom(work.GetPath());
    const std::filesystem::path small = work.GetPath() / "small";
    const std::filesystem::path large = work.GetPath() / "large";
    const std::filesystem::path empty = work.GetPath() / "empty";
    std::filesystem::create_directories(small);
    std::filesystem::create_directories(large);
    std::filesystem::create_directories(empty);
    std::printf("generating %d files and %d links in %s\n", nFiles, nLarge, work.GetPath().c_str());
    WriteTrackFiles(small, nFiles);
    LinkTrackFiles(small, nFiles, large, nLarge);
    const std::vector<CString> paths = TrackPaths(small, nFiles);

    QApplication qtApp(argc, argv);
    CApp app;
    if (!app.InitInstance({}) || !app.GetMainFrame())
    {
        std::fprintf(stderr, "the main window did not start\n");
        return 1;
    }
    CMainFrame& frame = *app.GetMainFrame();
    frame.resize(1200, 800);
    frame.show();
    ShowAllColumns(*frame.GetFileView());
    QCoreApplication::processEvents();

    // Warm the cache, then alternate and keep each one's best pass.
    tagSUM sum;
    LoadRecords(paths, sum);
    LoadThroughPane(frame, small, nFiles);
    double dBestRecords = 1e300;
    double dBestWindow = 1e300;
    for (int nPass = 1; nPass <= nPasses; ++nPass)
    {
        const double dRecords = MicrosecondsPerItem([&] { LoadRecords(paths, sum); }, paths.size());
        const double dWindow = LoadThroughPane(frame, small, nFiles) * 1e6 / nFiles;
        dBestRecords = std::min(dBestRecords, dRecords);
        dBestWindow = std::min(dBestWindow, dWindow);
        std::printf("pass %d: window %.2f us/file, records %.2f us/file\n", nPass, dWindow,
                    dRecords);
    }

    // The large folder once warm; its entries share the small folder's files, so the cache is
    // as warm as for the small one.
    LoadThroughPane(frame, large, nLarge);
    const double dLarge = LoadThroughPane(frame, large, nLarge);
    const double dSmall = dBestWindow * nFiles / 1e6;
    std::printf("large folder: %d files in %.2f s\n", nLarge, dLarge);

    // A header click per column; the direction flips on each.
    CFileView& view = *frame.GetFileView();
    QHeaderView* pHeader = view.horizontalHeader();
    double dSlowest = 0;
    int nSlowest = 0;
    for (int nColumn = 0; nColumn < view.GetColumns().GetColumnCount(); ++nColumn)
    {
        const auto start = Clock::now();
        emit pHeader->sectionClicked(nColumn);
        QCoreApplication::processEvents();
        const double dSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (dSeconds > dSlowest)
        {
            dSlowest = dSeconds;
            nSlowest = nColumn;
        }
    }
    const QString strSlowest = view.model()->headerData(nSlowest, Qt::Horizontal).toString();

    // The memory of the large folder's rows: what the window holds beyond itself empty, after
    // folders were shown (so that what the first load sets up once is not counted), over a load
    // of the large folder and a sort by every column.
    LoadThroughPane(frame, empty, 0);
    const size_t nHeapEmpty = HeapInUse();
    size_t nHeapPeak = 0;
    {
        CHeapSampler sampler;
        LoadThroughPane(frame, large, nLarge);
        for (int nColumn = 0; nColumn < view.GetColumns().GetColumnCount(); ++nColumn)
        {
            emit pHeader->sectionClicked(nColumn);
            QCoreApplication::processEvents();
        }
        nHeapPeak = sampler.GetPeak();
    }
    const double dHeapPerRow =
        static_cast<double>(nHeapPeak - std::min(nHeapPeak, nHeapEmpty)) / 1024.0 / nLarge;

    std::printf("window load: window %.2f us/file, records %.2f us/file, ratio %.2f (at most "
                "1.30)\n",
                dBestWindow, dBestRecords, dBestWindow / dBestRecords);
    std::printf("window scaling: %d files %.2f s, %d files %.2f s, ratio %.2f (about 10)\n", nLarge,
                dLarge, nFiles, dSmall, dLarge / dSmall);
    std::printf("window sort: %d rows, slowest column \"%s\" %.3f s, ratio to 1 s %.2f (under 1)\n",
                view.GetItemCount(), strSlowest.toUtf8().constData(), dSlowest, dSlowest);
    std::printf("window memory: %.2f KB per row (at most 1 KB per row): %d rows, peak heap in use "
                "over a load and a sort by every column against the empty window (mallinfo2 "
                "every ms)\n",
                dHeapPerRow, nLarge);
    std::printf("checksum: %zu/%lld\n", sum.nText, sum.nNumbers);

    frame.close();
    return app.ExitInstance();
}
