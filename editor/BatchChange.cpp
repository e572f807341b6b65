/*
 * Carries out both phases of a bulk repair on tagBATCHFILE records. ReadBatchFiles fills each
 * record's before and after from its file. ApplyBatchChanges first sends the files whose tag
 * values differ through WriteTagsToFiles, then renames the files whose name field changed. Both
 * phases run under a CBusyScope and check for cancellation between files. A file that fails is
 * reported to pDiag when one is given, and the loop goes on.
 */
#include "editor/BatchChange.h"

#include "base/Path.h"
#include "browser/DiagnosticMessages.h"
#include "browser/FileChange.h"
#include "browser/FileMove.h"
#include "editor/ActionList.h"
#include "editor/MultiTagWriting.h"
#include "res/StringTable.h"

#include <memory>

namespace
{

// The name the file is to have, its extension kept; FALSE with the message for one it cannot.
BOOL GetNewName(const tagBATCHFILE& file, CString& strName, CString& strMessage)
{
    const CString strOldName = Path::GetName(file.strPath);
    // Worked example: "song.mp3" keeps ".mp3". nDot must be above 0, so ".hidden" keeps no
    // extension.
    const int nDot = strOldName.ReverseFind(u'.');
    const CString strExtension = nDot > 0 ? strOldName.Mid(nDot) : CString();
    CString strStem = file.after[BATCH_FILENAME];
    // Trimming turns " Song " into "Song"; a stem of blanks alone becomes empty and is refused.
    strStem.Trim();
    // The characters no file name may hold on Windows, refused everywhere so that a collection
    // stays usable on both systems; control characters too.
    BOOL bValid = !strStem.IsEmpty() && IsPlainName(strStem) &&
                  strStem.FindOneOf(CString(u"\\/:*?\"<>|")) < 0;
    // Any character below a space, such as a tab, is refused.
    for (int i = 0; bValid && i < strStem.GetLength(); ++i)
        bValid = strStem[i] >= u' ';
    if (!bValid)
    {
        strMessage = Res::LoadResourceString(Res::IDS_INVALID_FILE_NAME) + u"\n" + file.strPath;
        return FALSE;
    }
    strName = strStem + strExtension;
    return TRUE;
}

} // namespace

BOOL ReadBatchFiles(std::vector<tagBATCHFILE>& arrFiles, IBusyState& busy,
                    CDiagnosticMessages* pDiag, UINT nTagCodePage)
{
    CBusyScope scope(busy);
    for (tagBATCHFILE& file : arrFiles)
    {
        if (busy.IsCancelRequested())
            return FALSE;
        busy.SetStatusText(Res::FormatResourceString(Res::IDS_READING_FILE, file.strPath));
        // after starts as a copy of before, so a file that no repair touches compares unchanged.
        file.bRead = ReadBatchValues(file.strPath, file.before, nTagCodePage);
        file.after = file.before;
        if (!file.bRead && pDiag)
            pDiag->AddMessage(
                Res::FormatResourceString(Res::IDS_FAILED_READING_FILE, file.strPath));
    }
    return TRUE;
}

BOOL ApplyBatchChanges(std::vector<tagBATCHFILE>& arrFiles, const tagTAGOPTIONS& options,
                       IBusyState& busy, CDiagnosticMessages* pDiag, CFileChange* pChange)
{
    CBusyScope scope(busy);
    std::vector<CString> arrPaths;
    std::vector<size_t> arrWritten;
    // arrWritten maps each index of arrPaths, the write loop's order, back to its record in
    // arrFiles.
    for (size_t i = 0; i < arrFiles.size(); ++i)
    {
        if (arrFiles[i].bRead && HaveTagChanges(arrFiles[i].before, arrFiles[i].after))
        {
            arrPaths.push_back(arrFiles[i].strPath);
            arrWritten.push_back(i);
        }
    }
    std::unique_ptr<CActionList> pActions;
    tagID3V1VALUES values;
    // The action list and values live outside the lambda, so the pointers stored in changes stay
    // valid after it returns. Each call replaces the previous file's action list.
    const auto provider = [&](size_t nIndex, tagFILECHANGES& changes)
    {
        const tagBATCHFILE& file = arrFiles[arrWritten[nIndex]];
        pActions = std::make_unique<CActionList>();
        GetBatchChanges(file.before, file.after, options.nWriteVersion, *pActions, values);
        changes.pActions = pActions.get();
        changes.pValues = &values;
        return TRUE;
    };
    // The write loop is skipped when no tag field changed, and a FALSE from it ends the call
    // before any rename.
    if (!arrPaths.empty() &&
        !WriteTagsToFiles(arrPaths, provider, options, busy, pDiag, nullptr, pChange))
        return FALSE;

    for (tagBATCHFILE& file : arrFiles)
    {
        // Renaming is a separate pass, so a file whose only change is its name is renamed without
        // being written.
        if (!file.bRead || file.before[BATCH_FILENAME] == file.after[BATCH_FILENAME])
            continue;
        if (busy.IsCancelRequested())
            return FALSE;
        CString strName;
        CString strMessage;
        if (!GetNewName(file, strName, strMessage))
        {
            if (pDiag)
                pDiag->AddMessage(strMessage);
            continue;
        }
        const CString strNewPath = Path::GetFolder(file.strPath) + Path::chSeparator + strName;
        // A name that only repeats the current one, after trimming, moves nothing.
        if (strNewPath == file.strPath)
            continue;
        LONG lOsError = 0;
        if (!MoveFileNoReplace(file.strPath, strNewPath, &lOsError))
        {
            if (pDiag)
                pDiag->AddMessage(
                    Res::FormatResourceString(Res::IDS_RENAME_FAILED, file.strPath, strNewPath) +
                    u"\n" + GetOsErrorText(lOsError));
            continue;
        }
        if (pChange)
            pChange->FileRenamed(file.strPath, strNewPath);
        // strPath is updated, so the caller sees the file under its new path.
        file.strPath = strNewPath;
    }
    return TRUE;
}
