// tagwright-cli against the command-line tag tools people use for the same work, one process
// each over a folder of tagged MP3 files: `show --json -r` against listing every file's tags
// (mid3v2, eyeD3, kid3-cli), then `set title=Bench -r` against setting every file's title, each
// tool on a fresh copy of the files. Wall time of one run with the files in the page cache;
// every tool is checked on a few files to have done the job. The goals are printed, never
// enforced.
//
//   cli_bench [files]

#include "BenchFiles.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Bench;
namespace fs = std::filesystem;

namespace
{

constexpr double SHOW_GOAL = 10.0;
constexpr double SET_GOAL = 5.0;
constexpr int SAMPLE_FILES = 3;

struct tagRUN
{
    int nStatus = -1;
    double dSeconds = 0;
    std::string strOut; // standard output when captured
    std::string strErr;
};

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the program in cwd to its end; its standard output goes to /dev/null unless bCapture.
tagRUN Run(const std::vector<std::string>& args, const fs::path& cwd, const fs::path& scratch,
           bool bCapture)
{
    const fs::path outPath = scratch / "out.txt";
    const fs::path errPath = scratch / "err.txt";
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        const int fdOut = bCapture ? ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                                   : ::open("/dev/null", O_WRONLY);
        const int fdErr = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int fdIn = ::open("/dev/null", O_RDONLY);
        if (fdOut < 0 || fdErr < 0 || fdIn < 0 || ::chdir(cwd.c_str()) != 0)
            ::_exit(127);
        ::dup2(fdIn, 0);
        ::dup2(fdOut, 1);
        ::dup2(fdErr, 2);
        std::vector<char*> argv;
        for (const std::string& str : args)
            argv.push_back(const_cast<char*>(str.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    tagRUN run;
    int nWait = 0;
    if (pid < 0 || ::waitpid(pid, &nWait, 0) != pid)
        return run;
    run.dSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.nStatus = WIFEXITED(nWait) ? WEXITSTATUS(nWait) : -1;
    if (bCapture)
        run.strOut = ReadAll(outPath);
    run.strErr = ReadAll(errPath);
    return run;
}

bool HasProgram(const std::string& strName)
{
    const char* pszPath = std::getenv("PATH");
    std::istringstream dirs(pszPath ? pszPath : "");
    std::string strDir;
    while (std::getline(dirs, strDir, ':'))
        if (!strDir.empty() && ::access((fs::path(strDir) / strName).c_str(), X_OK) == 0)
            return true;
    return false;
}

// A tool's command line for a folder of nFiles track files (run in that folder).
using CommandFn = std::function<std::vector<std::string>(const fs::path& folder, int nFiles)>;

std::vector<std::string> WithTracks(std::vector<std::string> args, int nFiles)
{
    for (int i = 0; i < nFiles; ++i)
        args.push_back(TrackName(i));
    return args;
}

// kid3-cli on the folder: the commands for each file, then the closing ones.
std::vector<std::string> Kid3EachFile(const fs::path& folder, int nFiles,
                                      const std::vector<std::string>& each,
                                      const std::vector<std::string>& end)
{
    std::vector<std::string> args = {"kid3-cli"};
    for (int i = 0; i < nFiles; ++i)
    {
        args.insert(args.end(), {"-c", i == 0 ? "select first" : "select next"});
        args.insert(args.end(), each.begin(), each.end());
    }
    args.insert(args.end(), end.begin(), end.end());
    args.push_back(folder);
    return args;
}

struct tagTOOL
{
    const char* pszName;
    CommandFn pfnShow;
    CommandFn pfnSet;
};

// Ours, beside the benchmark.
tagTOOL OurTool(const fs::path& program)
{
    return {"tagwright-cli",
            [program](const fs::path& folder, int) {
                return std::vector<std::string>{program, "show", "--json", "-r", folder};
            },
            [program](const fs::path& folder, int) {
                return std::vector<std::string>{program, "set", "title=Bench", "-r", folder};
            }};
}

const tagTOOL kPeers[] = {
    {"mid3v2",
     [](const fs::path&, int nFiles) {
         return WithTracks({"mid3v2", "--list"}, nFiles);
     },
     [](const fs::path&, int nFiles) {
         return WithTracks({"mid3v2", "-t", "Bench"}, nFiles);
     }},
    {"eyeD3",
     [](const fs::path& folder, int) {
         return std::vector<std::string>{"eyeD3", "--no-color", folder};
     },
     [](const fs::path&, int nFiles) {
         return WithTracks({"eyeD3", "--no-color", "-t", "Bench"}, nFiles);
     }},
    // kid3-cli prints one file's tags per "get" (with several files selected it merges them),
    // and a change to all files selected at once times out over many: each file in turn.
    {"kid3-cli",
     [](const fs::path& folder, int nFiles) {
         return Kid3EachFile(folder, nFiles, {"-c", "get"}, {});
     },
     [](const fs::path& folder, int nFiles) {
         return Kid3EachFile(folder, nFiles, {"-c", "set title Bench"}, {"-c", "save"});
     }},
};

void CopyFolder(const fs::path& from, const fs::path& to)
{
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

// The tool's time for the command over the folder; nullopt (and why on stderr) when it failed.
std::optional<double> Time(const tagTOOL& tool, CommandFn pfnCommand, const fs::path& folder,
                           int nFiles, const fs::path& scratch)
{
    const tagRUN run = Run(pfnCommand(folder, nFiles), folder, scratch, false);
    if (run.nStatus != 0)
    {
        std::fprintf(stderr, "  %s failed (status %d): %.300s\n", tool.pszName, run.nStatus,
                     run.strErr.c_str());
        return std::nullopt;
    }
    return run.dSeconds;
}

// Whether the tool's listing of the sample folder shows the last file's title.
bool ShowWorks(const tagTOOL& tool, const fs::path& sample, const fs::path& scratch)
{
    const tagRUN run = Run(tool.pfnShow(sample, SAMPLE_FILES), sample, scratch, true);
    const bool bOk =
        run.nStatus == 0 &&
        run.strOut.find("Title of track " + std::to_string(SAMPLE_FILES - 1)) != std::string::npos;
    if (!bOk)
        std::fprintf(stderr, "  %s does not list the sample's tags (status %d): %.300s\n",
                     tool.pszName, run.nStatus, (run.strErr + run.strOut).c_str());
    return bOk;
}

// Whether the first, the middle and the last file have the new title, as mid3v2 reads them.
bool TitlesSet(const tagTOOL& tool, const fs::path& folder, int nFiles, const fs::path& scratch)
{
    const std::vector<std::string> names = {TrackName(0), TrackName(nFiles / 2),
                                            TrackName(nFiles - 1)};
    std::vector<std::string> args = {"mid3v2", "--list"};
    args.insert(args.end(), names.begin(), names.end());
    const tagRUN run = Run(args, folder, scratch, true);
    size_t nSet = 0;
    for (size_t n = run.strOut.find("TIT2=Bench\n"); n != std::string::npos;
         n = run.strOut.find("TIT2=Bench\n", n + 1))
        ++nSet;
    if (run.nStatus != 0 || nSet != names.size())
        std::fprintf(stderr, "  %s: the title is set in %zu of %zu files checked\n", tool.pszName,
                     nSet, names.size());
    return run.nStatus == 0 && nSet == names.size();
}

struct tagRESULT
{
    std::optional<double> ours;
    std::optional<double> peer;
    std::string strPeer;
};

void Report(const char* pszWhat, const tagRESULT& result, double dGoal)
{
    if (!result.ours || !result.peer)
    {
        std::printf("cli %s: not measured (%s)\n", pszWhat,
                    result.ours ? "no peer did the job" : "tagwright-cli failed");
        return;
    }
    const double dRatio = *result.peer / *result.ours;
    std::printf("cli %s: ours %.2f s, fastest peer %s %.2f s, ratio %.1f\n", pszWhat, *result.ours,
                result.strPeer.c_str(), *result.peer, dRatio);
    std::printf("  goal %s >= %.0fx: %s\n", pszWhat, dGoal, dRatio >= dGoal ? "met" : "NOT met");
}

void KeepFastest(tagRESULT& result, const char* pszName, std::optional<double> seconds)
{
    if (!seconds)
        return;
    std::printf("  %-14s %.2f s\n", pszName, *seconds);
    std::fflush(stdout);
    if (!result.peer || *seconds < *result.peer)
    {
        result.peer = seconds;
        result.strPeer = pszName;
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int nFiles = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (nFiles < SAMPLE_FILES)
    {
        std::fprintf(stderr, "usage: cli_bench [files >= %d]\n", SAMPLE_FILES);
        return 2;
    }
    // The report and the failures in the order they happen, also into a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const tagTOOL ours = OurTool(fs::canonical("/proc/self/exe").parent_path() / "tagwright-cli");
    const CBenchFolder work;
    const fs::path scratch = work.GetPath();
    const fs::path source = scratch / "files";
    const fs::path sample = scratch / "sample";
    fs::create_directories(source);
    fs::create_directories(sample);
    WriteTrackFiles(source, nFiles);
    WriteTrackFiles(sample, SAMPLE_FILES);
    std::printf("tagwright-cli against its peers over %d MP3 files, one process each\n", nFiles);

    std::vector<const tagTOOL*> peers;
    for (const tagTOOL& peer : kPeers)
    {
        if (HasProgram(peer.pszName))
            peers.push_back(&peer);
        else
            std::printf("  %s is not installed: left out\n", peer.pszName);
    }

    tagRESULT show;
    if (ShowWorks(ours, sample, scratch))
        show.ours = Time(ours, ours.pfnShow, source, nFiles, scratch);
    if (show.ours)
        std::printf("  %-14s %.2f s\n", ours.pszName, *show.ours);
    for (const tagTOOL* pPeer : peers)
        if (ShowWorks(*pPeer, sample, scratch))
            KeepFastest(show, pPeer->pszName,
                        Time(*pPeer, pPeer->pfnShow, source, nFiles, scratch));
    Report("show", show, SHOW_GOAL);

    tagRESULT set;
    const fs::path copy = scratch / "set";
    CopyFolder(source, copy);
    set.ours = Time(ours, ours.pfnSet, copy, nFiles, scratch);
    if (set.ours && !TitlesSet(ours, copy, nFiles, scratch))
        set.ours.reset();
    if (set.ours)
        std::printf("  %-14s %.2f s\n", ours.pszName, *set.ours);
    for (const tagTOOL* pPeer : peers)
    {
        CopyFolder(source, copy);
        std::optional<double> seconds = Time(*pPeer, pPeer->pfnSet, copy, nFiles, scratch);
        if (seconds && !TitlesSet(*pPeer, copy, nFiles, scratch))
            seconds.reset();
        KeepFastest(set, pPeer->pszName, seconds);
    }
    Report("set", set, SET_GOAL);
    return 0;
}
