// The application's side of the file list's commands that open other subsystems' windows: the
// tag editors, Remove Tag and the renames over the records the list hands over, with the options
// and the presets of the application, modally over the main window.
#pragma once

#include "browser/FileCommandHost.h"

#include <memory>

class CApp;
class CBaseTagEditDialog;
class CBatchDialog;
class CListTableCommands;
class QWidget;

class CFileCommandHost : public IFileCommandHost
{
public:
    CFileCommandHost(CApp& app, QWidget* pOwner);

    ~CFileCommandHost() override;

    BOOL CanRunCommand(EFileCommand command, int nRecords) const override;
    std::vector<CString> GetRenamePresets() const override;
    std::vector<CFileAssocData*>
    RunCommand(EFileCommand command, int nPreset,
               const std::vector<CFileAssocData*>& arrRecords) override;
    CUndoHistory* GetUndoHistory() override { return m_pHistory.get(); }
    void ExportList(const tagLISTEXPORT& list) override;

private:
    // The options and the options dialog the tag editors use.
    void PrepareEditor(CBaseTagEditDialog& dialog);
    std::vector<CFileAssocData*> EditTag(CFileAssocData& record);
    std::vector<CFileAssocData*> EditTags(const std::vector<CFileAssocData*>& arrRecords);
    std::vector<CFileAssocData*> RemoveTag(const std::vector<CFileAssocData*>& arrRecords);
    // Auto Rename (nPreset < 0) and the rename presets.
    std::vector<CFileAssocData*> AutoRename(int nPreset,
                                            const std::vector<CFileAssocData*>& arrRecords);
    // The fields the pattern reads from each file's name written into its tags.
    std::vector<CFileAssocData*> TagsFromName(const std::vector<CFileAssocData*>& arrRecords);
    // A bulk repair over the records: their values read (Esc stops), the dialog run over them,
    // the changes written as one Undo step named strName; the records of the files it changed
    // (under a new name when renamed) come back. arrMessages: problems found before, shown with
    // the diagnostics of the run.
    std::vector<CFileAssocData*> RunBatch(const char16_t* pszName, CBatchDialog& dialog,
                                          const std::vector<CFileAssocData*>& arrRecords,
                                          const std::vector<CString>& arrMessages = {});
    std::vector<CFileAssocData*> Import(const std::vector<CFileAssocData*>& arrRecords);

    CApp& m_app;
    QWidget* m_pOwner = nullptr;
    // The changes made to files, dropped with the main window at exit.
    std::unique_ptr<CUndoHistory> m_pHistory;
    std::unique_ptr<CListTableCommands> m_pTables;
};
