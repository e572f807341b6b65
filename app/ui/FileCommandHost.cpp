/*
 * Runs the list's file commands on the selected records. Each command checks the record count,
 * shows its dialog, records its writes as one change in the undo history and returns the records
 * whose rows must show their files again; an empty result means no row changed. Tag options are
 * read from the application's settings each time a command needs them. Problems collect in a
 * diagnostics dialog, which opens only after the change is added to the history and only when it
 * holds a message. Convert Case, Replace, Number Tracks and Import share RunBatch, and Import and
 * export also go through the list table commands.
 */
#include "app/ui/FileCommandHost.h"

#include "app/ui/App.h"
#include "app/ui/ListTableCommands.h"
#include "app/ui/OptionsDialog.h"
#include "browser/FileAssocData.h"
#include "browser/UndoHistory.h"
#include "browser/ui/DiagnosticDialog.h"
#include "browser/ui/QtString.h"
#include "editor/ActionList.h"
#include "editor/BatchChange.h"
#include "editor/MultiTagWriting.h"
#include "editor/NameFields.h"
#include "editor/RemoveTags.h"
#include "editor/TagWriting.h"
#include "editor/ui/ConvertCaseDialog.h"
#include "editor/ui/ImportDialog.h"
#include "editor/ui/MultiTagEditDialog.h"
#include "editor/ui/NumberTracksDialog.h"
#include "editor/ui/ReplaceDialog.h"
#include "editor/ui/SingleTagEditDialog.h"
#include "rename/TagsFromName.h"
#include "rename/ui/AutoRenameCommand.h"
#include "rename/ui/TagsFromNameDialog.h"
#include "res/StringTable.h"

#include <QMessageBox>

#include <memory>

namespace
{

// A new copy on each call, so a write sees the settings as they are at that moment, including a
// change made through the Options dialog while an editor is open.
tagTAGOPTIONS GetTagOptions(const CAppSettings& settings)
{
    tagTAGOPTIONS options;
    options.bWriteID3v1 = settings.m_bWriteID3v1;
    options.bWriteID3v2 = settings.m_bWriteID3v2;
    options.bRemoveID3v1 = settings.m_bRemoveID3v1;
    options.bRemoveID3v2 = settings.m_bRemoveID3v2;
    options.nWriteVersion = settings.m_nID3v2WriteVersion;
    options.nTextEncoding = settings.m_nID3v2TextEncoding;
    options.nTagCodePage = settings.m_nTagCodePage;
    return options;
}

// Copies the six fields that the pattern matched into the form that GetNameFieldChanges takes.
tagNAMEFIELDVALUES ToFieldValues(const tagNAMEFIELDS& fields)
{
    tagNAMEFIELDVALUES values;
    values.strTitle = fields.Get(NAME_TITLE);
    values.strAlbum = fields.Get(NAME_ALBUM);
    values.strArtist = fields.Get(NAME_ARTIST);
    values.strTrack = fields.Get(NAME_TRACK);
    values.strYear = fields.Get(NAME_YEAR);
    values.strGenre = fields.Get(NAME_GENRE);
    return values;
}

} // namespace

// The host owns the undo history for its lifetime, and every command adds its change to this one
// history.
CFileCommandHost::CFileCommandHost(CApp& app, QWidget* pOwner)
    : m_app(app), m_pOwner(pOwner), m_pHistory(std::make_unique<CUndoHistory>()),
      m_pTables(std::make_unique<CListTableCommands>(app, pOwner))
{
}

CFileCommandHost::~CFileCommandHost() = default;

// Every command listed here needs at least one record. Any other command is refused, so RunCommand
// returns an empty list for it; for example, Import with 0 records gives FALSE.
BOOL CFileCommandHost::CanRunCommand(EFileCommand command, int nRecords) const
{
    switch (command)
    {
    case EFileCommand::EditTag:
    case EFileCommand::RemoveTag:
    case EFileCommand::AutoRename:
    case EFileCommand::RenamePreset:
    case EFileCommand::TagsFromName:
    case EFileCommand::NumberTracks:
    case EFileCommand::ConvertCase:
    case EFileCommand::Replace:
    case EFileCommand::Import:
        return nRecords > 0;
    default:
        return FALSE;
    }
}

std::vector<CString> CFileCommandHost::GetRenamePresets() const
{
    std::vector<CString> arrPresets;
    for (const tagPRESETMENUENTRY& entry : m_app.m_presets.BuildMenu())
        arrPresets.push_back(entry.strText);
    return arrPresets;
}

// nPreset is read only by RenamePreset, and a negative preset does nothing. The plain Auto Rename
// passes -1 instead. Edit Tag opens the single-file editor for exactly one record and the
// multi-file editor for two or more.
std::vector<CFileAssocData*>
CFileCommandHost::RunCommand(EFileCommand command, int nPreset,
                             const std::vector<CFileAssocData*>& arrRecords)
{
    if (!CanRunCommand(command, static_cast<int>(arrRecords.size())))
        return {};
    switch (command)
    {
    case EFileCommand::EditTag:
        return arrRecords.size() == 1 ? EditTag(*arrRecords.front()) : EditTags(arrRecords);
    case EFileCommand::RemoveTag:
        return RemoveTag(arrRecords);
    case EFileCommand::AutoRename:
        return AutoRename(-1, arrRecords);
    case EFileCommand::RenamePreset:
        return nPreset >= 0 ? AutoRename(nPreset, arrRecords) : std::vector<CFileAssocData*>();
    case EFileCommand::TagsFromName:
        return TagsFromName(arrRecords);
    case EFileCommand::ConvertCase:
    {
        CConvertCaseDialog dialog(m_pOwner);
        return RunBatch(u"Convert Case", dialog, arrRecords);
    }
    case EFileCommand::Replace:
    {
        CReplaceDialog dialog(m_pOwner);
        return RunBatch(u"Replace", dialog, arrRecords);
    }
    case EFileCommand::NumberTracks:
    {
        CNumberTracksDialog dialog(m_pOwner);
        return RunBatch(u"Number Tracks", dialog, arrRecords);
    }
    case EFileCommand::Import:
        return Import(arrRecords);
    default:
        return {};
    }
}

// The callbacks capture this, so the dialog must not outlive the host. The options callback builds
// its options when it is called, so a page-Tags change made through the options handler reaches
// the editor's next write.
void CFileCommandHost::PrepareEditor(CBaseTagEditDialog& dialog)
{
    dialog.SetTagOptions([this] { return GetTagOptions(m_app); });
    dialog.SetCoverFolder(CFileDialogFolder([this] { return m_app.m_strCoverSelectFolder; },
                                            [this](const CString& strFolder)
                                            { m_app.m_strCoverSelectFolder = strFolder; }));
    dialog.SetOptionsHandler([this](QWidget* pParent)
                             { m_app.RunOptionsDialog(COptionsDialog::PAGE_TAGS, pParent); });
}

// The change is handed to the dialog before it runs. It is added to the history on both outcomes,
// because AddChange comes before the result check. Only an accepted dialog reloads the record and
// reports it as changed.
std::vector<CFileAssocData*> CFileCommandHost::EditTag(CFileAssocData& record)
{
    CSingleTagEditDialog dialog(m_pOwner);
    dialog.SetFilePath(record.GetFullPath());
    PrepareEditor(dialog);
    std::unique_ptr<CFileChange> pChange = m_pHistory->BeginChange(u"Edit Tag");
    dialog.SetChange(pChange.get());
    const int nResult = dialog.DoModal();
    m_pHistory->AddChange(std::move(pChange));
    if (nResult != QDialog::Accepted)
        return {};
    record.Reload(m_app.m_nTagCodePage);
    return {&record};
}

std::vector<CFileAssocData*>
CFileCommandHost::EditTags(const std::vector<CFileAssocData*>& arrRecords)
{
    // Created outside the editor's scope, so its messages survive the editor and are shown after
    // the change is recorded.
    CDiagnosticDialog diagnostics(m_pOwner);
    std::vector<CFileAssocData*> arrChanged;
    std::unique_ptr<CFileChange> pChange = m_pHistory->BeginChange(u"Edit Tag");
    {
        // The inner scope destroys the editor before the change is added to the history.
        CMultiTagEditDialog dialog(m_app.GetBusyState(), m_pOwner);
        dialog.SetChange(pChange.get());
        for (const CFileAssocData* pRecord : arrRecords)
            dialog.m_files.push_back(pRecord->GetFullPath());
        dialog.SetDiagnostics(&diagnostics);
        PrepareEditor(dialog);
        if (dialog.DoModal() == QDialog::Accepted)
        {
            // Written, stopped by Esc or refused: every row shows its file as it is now.
            for (CFileAssocData* pRecord : arrRecords)
                pRecord->Reload(m_app.m_nTagCodePage);
            arrChanged = arrRecords;
        }
    }
    m_pHistory->AddChange(std::move(pChange));
    if (diagnostics.GetCount() > 0)
        diagnostics.exec();
    return arrChanged;
}

std::vector<CFileAssocData*>
CFileCommandHost::RemoveTag(const std::vector<CFileAssocData*>& arrRecords)
{
    // Answering No, or closing the box, ends the command before any history change is begun.
    QMessageBox question(QMessageBox::Warning,
                         ToQString(Res::LoadResourceString(Res::IDS_APP_TITLE)),
                         ToQString(Res::LoadResourceString(Res::IDS_CONFIRM_REMOVE_TAGS)),
                         QMessageBox::Yes | QMessageBox::No, m_pOwner);
    if (question.exec() != QMessageBox::Yes)
        return {};
    const tagTAGOPTIONS options = GetTagOptions(m_app);
    CDiagnosticDialog diagnostics(m_pOwner);
    std::unique_ptr<CFileChange> pChange = m_pHistory->BeginChange(u"Remove Tag");
    // Which tags go is taken from the remove options of the current settings.
    std::vector<CFileAssocData*> arrChanged =
        RemoveRecordTags(arrRecords, GetRemoveTagFlags(options.bRemoveID3v1, options.bRemoveID3v2),
                         &diagnostics, pChange.get(), m_app.m_nTagCodePage);
    m_pHistory->AddChange(std::move(pChange));
    if (diagnostics.GetCount() > 0)
        diagnostics.exec();
    return arrChanged;
}

std::vector<CFileAssocData*>
CFileCommandHost::AutoRename(int nPreset, const std::vector<CFileAssocData*>& arrRecords)
{
    // The command gets the shared busy state, so a long rename can be stopped with Esc; it also
    // gets the code page used to reload renamed rows.
    CAutoRenameCommand command(m_app.GetBusyState(), m_app.m_presets, m_pOwner);
    std::unique_ptr<CFileChange> pChange = m_pHistory->BeginChange(u"Auto Rename");
    command.SetChange(pChange.get());
    command.SetTagCodePage(m_app.m_nTagCodePage);
    std::vector<CFileAssocData*> arrChanged = command.Run(nPreset, arrRecords);
    m_pHistory->AddChange(std::move(pChange));
    return arrChanged;
}

std::vector<CFileAssocData*>
CFileCommandHost::TagsFromName(const std::vector<CFileAssocData*>& arrRecords)
{
    // The paths are collected once, so index i refers to the same file in arrFiles, arrRecords,
    // arrFields and arrMatched.
    std::vector<CString> arrFiles;
    for (const CFileAssocData* pRecord : arrRecords)
        arrFiles.push_back(pRecord->GetFullPath());
    CString strPattern;
    {
        CTagsFromNameDialog dialog(m_pOwner);
        dialog.m_files = arrFiles;
        dialog.m_arrRecent = m_app.m_arrNamePatterns;
        if (dialog.DoModal() != QDialog::Accepted)
            return {};
        strPattern = dialog.m_strPattern;
    }
    // The pattern is remembered as recent even when no file ends up matching it.
    AddRecentNamePattern(m_app.m_arrNamePatterns, strPattern);

    // The names are matched again as they are now; a file that does not match is left alone
    // and listed first.
    const CNamePattern pattern(strPattern);
    CDiagnosticDialog diagnostics(m_pOwner);
    // Three files whose second name does not match give arrMatched {true, false, true}, two
    // records in arrChanged and one diagnostic message.
    std::vector<tagNAMEFIELDVALUES> arrFields(arrFiles.size());
    std::vector<bool> arrMatched(arrFiles.size());
    std::vector<CFileAssocData*> arrChanged;
    for (size_t i = 0; i < arrFiles.size(); ++i)
    {
        tagNAMEFIELDS fields;
        arrMatched[i] = pattern.Match(arrFiles[i], fields) != FALSE;
        if (arrMatched[i])
        {
            arrFields[i] = ToFieldValues(fields);
            arrChanged.push_back(arrRecords[i]);
        }
        else
        {
            diagnostics.AddMessage(
                Res::FormatResourceString(Res::IDS_NAME_DOES_NOT_MATCH, arrFiles[i]));
        }
    }

    const tagTAGOPTIONS options = GetTagOptions(m_app);
    std::unique_ptr<CActionList> pActions;
    tagID3V1VALUES values;
    // WriteTagsToFiles calls this once for each index. FALSE skips an unmatched file. pActions and
    // values are shared, so each call replaces the previous action list, and the pointers put into
    // changes stay valid only until the next call.
    const auto provider = [&](size_t nIndex, tagFILECHANGES& changes)
    {
        if (!arrMatched[nIndex])
            return FALSE;
        pActions = std::make_unique<CActionList>();
        GetNameFieldChanges(arrFields[nIndex], options.nWriteVersion, *pActions, values);
        changes.pActions = pActions.get();
        changes.pValues = &values;
        return TRUE;
    };
    std::unique_ptr<CFileChange> pChange = m_pHistory->BeginChange(u"Tags from File Name");
    WriteTagsToFiles(arrFiles, provider, options, m_app.GetBusyState(), &diagnostics, nullptr,
                     pChange.get());
    m_pHistory->AddChange(std::move(pChange));
    // Written, stopped by Esc or refused: every row shows its file as it is now.
    for (CFileAssocData* pRecord : arrChanged)
        pRecord->Reload(m_app.m_nTagCodePage);
    if (diagnostics.GetCount() > 0)
        diagnostics.exec();
    return arrChanged;
}

// arrMessages are placed ahead of the batch's own problems, which is how Import passes on what it
// found while matching.
std::vector<CFileAssocData*>
CFileCommandHost::RunBatch(const char16_t* pszName, CBatchDialog& dialog,
                           const std::vector<CFileAssocData*>& arrRecords,
                           const std::vector<CString>& arrMessages)
{
    CDiagnosticDialog diagnostics(m_pOwner);
    for (const CString& strMessage : arrMessages)
        diagnostics.AddMessage(strMessage);
    std::vector<tagBATCHFILE> arrFiles;
    for (const CFileAssocData* pRecord : arrRecords)
        arrFiles.push_back({pRecord->GetFullPath(), {}, {}, FALSE});
    // A failed read returns before the dialog opens and before any history change is begun.
    if (!ReadBatchFiles(arrFiles, m_app.GetBusyState(), &diagnostics, m_app.m_nTagCodePage))
        return {};
    // The files move into the dialog and back again, so the edits made in the dialog are what
    // ApplyBatchChanges writes.
    dialog.m_files = std::move(arrFiles);
    if (dialog.DoModal() != QDialog::Accepted)
        return {};
    arrFiles = std::move(dialog.m_files);

    std::unique_ptr<CFileChange> pChange = m_pHistory->BeginChange(pszName);
    ApplyBatchChanges(arrFiles, GetTagOptions(m_app), m_app.GetBusyState(), &diagnostics,
                      pChange.get());
    m_pHistory->AddChange(std::move(pChange));
    // Written, stopped by Esc or refused: every changed row shows its file as it is now, under
    // its new name when it got one.
    std::vector<CFileAssocData*> arrChanged;
    // Both sizes bound the loop, so a dialog that left a different number of files cannot index
    // past arrRecords. Load uses strPath, which after a rename is the new name.
    for (size_t i = 0; i < arrFiles.size() && i < arrRecords.size(); ++i)
    {
        if (!arrFiles[i].IsChanged())
            continue;
        arrRecords[i]->Load(arrFiles[i].strPath, m_app.m_nTagCodePage);
        arrChanged.push_back(arrRecords[i]);
    }
    if (diagnostics.GetCount() > 0)
        diagnostics.exec();
    return arrChanged;
}

std::vector<CFileAssocData*>
CFileCommandHost::Import(const std::vector<CFileAssocData*>& arrRecords)
{
    CImportDialog dialog(m_pOwner);
    std::vector<CFileAssocData*> arrMatched;
    std::vector<CString> arrMessages;
    // PrepareImport fills arrMatched with the records that took part and arrMessages with what it
    // found. When it fails, nothing opens and nothing is recorded.
    if (!m_pTables->PrepareImport(arrRecords, dialog, arrMatched, arrMessages))
        return {};
    return RunBatch(u"Import", dialog, arrMatched, arrMessages);
}

// Export needs no undo entry; it goes straight to the table commands.
void CFileCommandHost::ExportList(const tagLISTEXPORT& list)
{
    m_pTables->Export(list);
}
