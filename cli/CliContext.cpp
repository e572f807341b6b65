/*
 * Holds the state of one command's run: its parsed arguments, streams, settings store, failure
 * count and progress line. CollectPaths turns operands, including "-" for a list read from input,
 * into audio file paths, walking folders with -r. ReadTagCodePage and GetTagOptions start from the
 * saved settings and let the command line override them, sending bad values to UsageError;
 * GetTagOptions takes the code page ReadTagCodePage stored. UsageError and ReportFailure clear the
 * progress line before writing, and the failures ReportFailure counts decide GetExitStatus.
 */
#include "cli/CliContext.h"

#include "app/AppSettings.h"
#include "base/CodePageNames.h"
#include "base/Path.h"
#include "base/ProfileStore.h"
#include "browser/FolderEntries.h"
#include "browser/PathKind.h"
#include "cli/CliCommand.h"
#include "cli/CliPath.h"

#include <chrono>
#include <istream>
#include <ostream>
#include <set>
#include <utility>

namespace
{

// The paths a "-" operand reads: lines (a carriage return before the line break dropped, as an
// editor on Windows saves them) or NUL-separated names; empty entries are skipped.
std::vector<std::string> ReadPathList(std::istream& in, bool bNul)
{
    std::vector<std::string> paths;
    std::string strLine;
    // With bNul the delimiter is NUL, so names may hold line breaks; otherwise "a\r\n\nb" gives
    // "a" and "b".
    while (std::getline(in, strLine, bNul ? '\0' : '\n'))
    {
        if (!bNul && !strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        if (!strLine.empty())
            paths.push_back(std::move(strLine));
    }
    return paths;
}

CString WithSeparator(const CString& strFolder)
{
    // "/music" gives "/music/"; an empty folder gives the separator alone.
    if (!strFolder.IsEmpty() && Path::IsSeparator(strFolder[strFolder.GetLength() - 1]))
        return strFolder;
    return strFolder + Path::chSeparator;
}

// Lists a folder's audio files in the file list's order; with bSubfolders the subfolders'
// follow each in its place. A folder reached again through a link is skipped.
class CFolderWalk
{
public:
    CFolderWalk(CCliContext& context, bool bSubfolders)
        : m_context(context), m_bSubfolders(bSubfolders)
    {
    }

    void Walk(const CString& strFolder, std::vector<CString>& paths)
    {
        tagFOLDERID id;
        // A folder whose id cannot be read is walked without being recorded; one whose id was
        // already seen is skipped, which ends loops through links.
        if (GetFolderId(strFolder, id) && !m_visited.insert(id).second)
            return;
        const CString strPrefix = WithSeparator(strFolder);
        std::vector<tagFOLDERENTRY> entries;
        LONG lOsError = 0;
        // The failure is reported and counted; the caller's walk goes on with the other entries.
        if (!ListFolder(strPrefix, entries, lOsError))
        {
            m_context.ReportFailure(strFolder, u"the folder cannot be read");
            return;
        }
        for (const tagFOLDERENTRY& entry : entries)
        {
            // Without skipping these the walk would recurse into the folder itself and its parent.
            if (entry.strName == u"." || entry.strName == u"..")
                continue;
            const CString strPath = strPrefix + entry.strName;
            // An unknown entry type asks the file system; a folder is taken as reported; any other
            // entry is judged by its extension alone.
            const PATH_KIND kind =
                entry.type == tagFOLDERENTRY::Type::Unknown  ? GetPathKind(strPath)
                : entry.type == tagFOLDERENTRY::Type::Folder ? PATH_FOLDER
                                                             : GetPathKindByExtension(strPath);
            // Files found in a folder that are not audio are skipped without a report, unlike
            // operands named directly.
            if (kind == PATH_AUDIO)
                paths.push_back(strPath);
            else if (kind == PATH_FOLDER && m_bSubfolders)
                Walk(strPath, paths);
        }
    }

private:
    CCliContext& m_context;
    bool m_bSubfolders;
    std::set<tagFOLDERID> m_visited;
};

} // namespace

// The progress line stands for the core's busy state; a command line has no Esc to press.
class CCliContext::CProgressBusy : public IBusyState
{
public:
    explicit CProgressBusy(CCliContext& context) : m_context(context) {}

    void BeginBusy() override { m_bBusy = true; }
    void EndBusy() override
    {
        m_bBusy = false;
        m_context.EndProgress();
    }
    BOOL IsCancelRequested() override { return FALSE; }
    BOOL IsBusy() const override { return m_bBusy; }
    // A zero total shows no count, just the name.
    void SetStatusText(const CString& strText) override { m_context.ShowProgress(0, 0, strText); }

private:
    CCliContext& m_context;
    bool m_bBusy = false;
};

CCliContext::CCliContext(const tagCLICOMMAND& command, tagCLIARGS args, std::istream& in,
                         std::ostream& out, std::ostream& err, IProfileStore* pSettings,
                         bool bTerminal)
    : m_command(command), m_args(std::move(args)), m_in(in), m_out(out), m_err(err),
      m_pSettings(pSettings), m_bTerminal(bTerminal)
{
}

CCliContext::~CCliContext() = default;

std::vector<CString> CCliContext::CollectPaths(size_t nFirst)
{
    const bool bRecursive = m_args.Has("-r");
    std::vector<std::string> operands;
    for (size_t i = nFirst; i < m_args.operands.size(); ++i)
    {
        // "-" reads the input to its end, so a second "-" adds nothing more.
        if (m_args.operands[i] == "-")
        {
            for (std::string& strPath : ReadPathList(m_in, m_args.Has("-0")))
                operands.push_back(std::move(strPath));
        }
        else
            operands.push_back(m_args.operands[i]);
    }

    std::vector<CString> paths;
    for (const std::string& strOperand : operands)
    {
        const CString strPath = GetArgumentPath(strOperand);
        switch (GetPathKind(strPath))
        {
        // With -r the folder's audio files are added in walk order; without it the folder counts
        // as a failure.
        case PATH_FOLDER:
            if (bRecursive)
                CFolderWalk(*this, true).Walk(strPath, paths);
            else
                ReportFailure(strPath, u"is a folder (with -r its files are taken)");
            break;
        case PATH_AUDIO:
            paths.push_back(strPath);
            break;
        default:
            ReportFailure(strPath, u"is not an MPEG audio file (.mp3, .mp2, .mp1)");
            break;
        }
    }
    // Each file once, where it first came.
    std::set<std::u16string> seen;
    // Each path is kept only where it first appears, by its exact text: [a, b, a] gives [a, b].
    // Two different spellings of one file both stay.
    std::erase_if(paths, [&](const CString& str) { return !seen.insert(str.str()).second; });
    return paths;
}

BOOL CCliContext::ReadTagCodePage()
{
    CAppSettings settings;
    CMemoryProfileStore defaults;
    // Without a store the settings' defaults are loaded from an empty store.
    settings.LoadSettings(m_pSettings ? *m_pSettings : defaults);
    m_nTagCodePage = settings.m_nTagCodePage;
    // Every --codepage is checked in order; the last valid one wins, and the first unknown name
    // stops with a usage error and FALSE.
    for (const auto& [name, value] : m_args.options)
    {
        if (name != "--codepage")
            continue;
        const CodePage::tagCODEPAGENAME* pPage = CodePage::FindTagCodePage(value);
        if (!pPage)
            return UsageError("--codepage takes default, cp1250 to cp1258, cp874, cp932, cp936, "
                              "cp949, cp950, koi8-r, iso-8859-1, iso-8859-2, iso-8859-5 or "
                              "iso-8859-15"),
                   FALSE;
        m_nTagCodePage = pPage->nCodePage;
    }
    return TRUE;
}

BOOL CCliContext::GetTagOptions(tagTAGOPTIONS& options)
{
    CAppSettings settings;
    CMemoryProfileStore defaults;
    settings.LoadSettings(m_pSettings ? *m_pSettings : defaults);
    options.bWriteID3v1 = settings.m_bWriteID3v1;
    options.bWriteID3v2 = settings.m_bWriteID3v2;
    options.bRemoveID3v1 = settings.m_bRemoveID3v1;
    options.bRemoveID3v2 = settings.m_bRemoveID3v2;
    options.nWriteVersion = settings.m_nID3v2WriteVersion;
    options.nTextEncoding = settings.m_nID3v2TextEncoding;
    options.nTagCodePage = m_nTagCodePage;

    bool bEncodingGiven = false;
    // Options are applied in order, so "--id3v1 --no-id3v1" leaves ID3v1 off.
    for (const auto& [name, value] : m_args.options)
    {
        if (name == "--id3v1" || name == "--no-id3v1")
            options.bWriteID3v1 = name == "--id3v1";
        else if (name == "--id3v2" || name == "--no-id3v2")
            options.bWriteID3v2 = name == "--id3v2";
        else if (name == "--id3v2-version")
        {
            if (value != "3" && value != "4")
                return UsageError("--id3v2-version takes 3 or 4"), FALSE;
            // The only values left are "3" and "4", so this gives 3 or 4.
            options.nWriteVersion = value[0] - '0';
        }
        else if (name == "--encoding")
        {
            // The numbers are the ID3v2 text encoding bytes: 0 for ISO-8859-1, 1 for UTF-16, 3 for
            // UTF-8.
            if (value == "latin1" || value == "0")
                options.nTextEncoding = 0;
            else if (value == "utf16" || value == "1")
                options.nTextEncoding = 1;
            else if (value == "utf8" || value == "3")
                options.nTextEncoding = 3;
            else
                return UsageError("--encoding takes latin1, utf16 or utf8"), FALSE;
            bEncodingGiven = true;
        }
    }
    // E.g. UTF-8 from the settings with --id3v2-version 3 writes UTF-16, while --encoding utf8
    // with version 3 is refused.
    if (options.nTextEncoding == 3 && options.nWriteVersion != 4)
    {
        // UTF-8 exists in ID3v2.4 only: asked for, it is an error; from the settings, the
        // version given here wins and the text is written as UTF-16.
        if (bEncodingGiven)
            return UsageError("--encoding utf8 needs --id3v2-version 4"), FALSE;
        options.nTextEncoding = 1;
    }
    // Checked after every option, so "--no-id3v1 --id3v2" is accepted.
    if (!options.bWriteID3v1 && !options.bWriteID3v2)
        return UsageError("--no-id3v1 and --no-id3v2 leave no tag to write"), FALSE;
    return TRUE;
}

int CCliContext::UsageError(const std::string& strText)
{
    // Clears the progress line so the message starts at the line's beginning.
    EndProgress();
    m_err << "tagwright-cli " << m_command.pszName << ": " << strText << "\n"
          << "Try 'tagwright-cli " << m_command.pszName << " --help'.\n";
    return CLI_EXIT_USAGE;
}

void CCliContext::ReportFailure(const CString& strPath, const CString& strReason)
{
    EndProgress();
    m_err << "tagwright-cli: " << GetPathText(strPath) << ": " << strReason.ToUtf8() << "\n";
    // Each report counts, so any failure makes the exit status CLI_EXIT_FAILED.
    ++m_nFailures;
}

int CCliContext::GetExitStatus() const
{
    return m_nFailures == 0 ? CLI_EXIT_OK : CLI_EXIT_FAILED;
}

void CCliContext::ShowProgress(int nDone, int nTotal, const CString& strPath)
{
    // Output that is not a terminal gets no progress line.
    if (!m_bTerminal)
        return;
    // A terminal redrawn for every file would cost more than the files themselves.
    using Clock = std::chrono::steady_clock;
    static_assert(Clock::is_steady);
    const auto now = Clock::now();
    // The first draw always happens, as does the first after EndProgress; otherwise updates within
    // 100 ms of the last draw are dropped.
    if (m_bProgressShown && now - m_lastProgress < std::chrono::milliseconds(100))
        return;
    m_lastProgress = now;
    std::string strLine;
    // E.g. "12/340 song.mp3"; without a total only the name, cut to 76 bytes.
    if (nTotal > 0)
        strLine = std::to_string(nDone) + "/" + std::to_string(nTotal) + " ";
    strLine += Path::GetName(strPath).ToUtf8();
    if (strLine.size() > 76)
        strLine.resize(76);
    // "\r\x1b[K" returns to the line's start and erases it, so each draw replaces the last one.
    m_err << "\r\x1b[K" << strLine << std::flush;
    m_bProgressShown = true;
}

void CCliContext::EndProgress()
{
    // Writes nothing when no line is shown, so calling it often costs nothing.
    if (!m_bProgressShown)
        return;
    m_err << "\r\x1b[K" << std::flush;
    m_bProgressShown = false;
}

IBusyState& CCliContext::GetBusy()
{
    // Created on first use and kept, so every caller shares one busy state per context.
    if (!m_pBusy)
        m_pBusy = std::make_unique<CProgressBusy>(*this);
    return *m_pBusy;
}
