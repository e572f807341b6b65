// Export and Import of the file list as a table: Export writes the list, or its selection, to a
// CSV file the user chooses; Import reads one and prepares the Import dialog over the listed
// files its rows name (the file command host runs it like the other bulk repairs).
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <vector>

class CApp;
class CFileAssocData;
class CImportDialog;
class QWidget;
struct tagLISTEXPORT;

class CListTableCommands
{
public:
    CListTableCommands(CApp& app, QWidget* pOwner);

    // The choices, the file, the files read (Esc stops) and the table written; a failure to
    // write is told in a message box, files that could not be read in the diagnostics.
    void Export(const tagLISTEXPORT& list);

    // The table chosen, read and matched to the records. FALSE when there is nothing to run:
    // cancelled, the table unreadable or without a "Path" column, or no row naming a listed file
    // (each told). TRUE with the records the rows name in list order, the dialog given the table,
    // and the rows left out as lines for the diagnostics.
    BOOL PrepareImport(const std::vector<CFileAssocData*>& arrRecords, CImportDialog& dialog,
                       std::vector<CFileAssocData*>& arrMatched, std::vector<CString>& arrMessages);

private:
    // The path chosen in the program's own file dialog for a table; empty when cancelled.
    CString ChooseTable(BOOL bSave);
    void ShowError(const CString& strText);

    CApp& m_app;
    QWidget* m_pOwner = nullptr;
    // For the rest of the session: where the file dialogs open, and the columns chosen last.
    CString m_strFolder;
    BOOL m_bEveryField = FALSE;
};
