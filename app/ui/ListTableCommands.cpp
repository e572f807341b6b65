/*
 * Carries the file list's table commands between the user, the CSV reader and writer, and the
 * Import dialog. Both directions start in ChooseTable, which opens the program's own file dialog
 * and keeps its folder in m_strFolder for the session. Export asks for the columns and the file,
 * reads tag values only when the columns need them, and writes the table. PrepareImport reads a
 * table, takes its first row as headings, matches the other rows to the listed paths and hands the
 * matched rows to the dialog it is given. Failures end in ShowError, a modal critical box.
 */
#include "app/ui/ListTableCommands.h"

#include "app/ui/App.h"
#include "base/Path.h"
#include "browser/FileAssocData.h"
#include "browser/FileCommandHost.h"
#include "browser/ui/DiagnosticDialog.h"
#include "browser/ui/FileDialogFolder.h"
#include "browser/ui/QtString.h"
#include "editor/CsvExport.h"
#include "editor/CsvImport.h"
#include "editor/ui/ExportDialog.h"
#include "editor/ui/ImportDialog.h"
#include "res/StringTable.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include <algorithm>

CListTableCommands::CListTableCommands(CApp& app, QWidget* pOwner) : m_app(app), m_pOwner(pOwner) {}

// The save and open dialogs differ in object name, accept mode and file mode. Both share one
// folder through the CFileDialogFolder pair: Apply gives the dialog m_strFolder, and Remember
// updates it from the accepted path.
CString CListTableCommands::ChooseTable(BOOL bSave)
{
    QFileDialog dialog(m_pOwner);
    // The dialog's own widgets, as the playlist dialogs: the same on every desktop.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontResolveSymlinks);
    dialog.setObjectName(bSave ? QStringLiteral("TableSaveDialog")
                               : QStringLiteral("TableOpenDialog"));
    dialog.setNameFilters({QStringLiteral("CSV Files (*.csv)"), QStringLiteral("All Files (*)")});
    if (bSave)
    {
        // Asks before an existing file is replaced; a name without an extension gets ".csv".
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QStringLiteral("csv"));
    }
    else
    {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    const CFileDialogFolder folder([this] { return m_strFolder; },
                                   [this](const CString& strFolder) { m_strFolder = strFolder; });
    folder.Apply(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return CString();
    const QString strPath = dialog.selectedFiles().value(0);
    folder.Remember(strPath);
    return ToCString(QDir::toNativeSeparators(strPath));
}

void CListTableCommands::ShowError(const CString& strText)
{
    QMessageBox box(QMessageBox::Critical, ToQString(Res::LoadResourceString(Res::IDS_APP_TITLE)),
                    ToQString(strText), QMessageBox::Ok, m_pOwner);
    box.exec();
}

void CListTableCommands::Export(const tagLISTEXPORT& list)
{
    // The dialog is told how many flags in arrSelected are set and how many records there are,
    // e.g. 3 of 120.
    const auto nSelected = std::count(list.arrSelected.begin(), list.arrSelected.end(), true);
    CExportDialog choices(static_cast<int>(nSelected), static_cast<int>(list.arrRecords.size()),
                          m_pOwner);
    choices.m_bEveryField = m_bEveryField;
    if (choices.DoModal() != QDialog::Accepted)
        return;
    m_bEveryField = choices.m_bEveryField;
    const CString strPath = ChooseTable(TRUE);
    if (strPath.IsEmpty())
        return;

    std::vector<const CFileAssocData*> arrRecords;
    for (size_t i = 0; i < list.arrRecords.size(); ++i)
    {
        // With Selected Only, a record counts only if its flag exists and is set, so records past
        // the end of a shorter selection vector are left out.
        if (!choices.m_bSelectedOnly || (i < list.arrSelected.size() && list.arrSelected[i]))
            arrRecords.push_back(list.arrRecords[i]);
    }
    const std::vector<tagEXPORTCOLUMN> arrColumns =
        GetExportColumns(list.arrColumns, list.arrHeadings, choices.m_bEveryField);
    CDiagnosticDialog diagnostics(m_pOwner);
    std::vector<tagBATCHFILE> arrFiles;
    // Tag values are read only when some column needs them; otherwise arrFiles stays empty and the
    // table is built from the records alone. A read stopped with Esc (FALSE) ends the export
    // before anything is written.
    if (NeedExportValues(arrColumns))
    {
        for (const CFileAssocData* pRecord : arrRecords)
            arrFiles.push_back({pRecord->GetFullPath(), {}, {}, FALSE});
        if (!ReadBatchFiles(arrFiles, m_app.GetBusyState(), &diagnostics, m_app.m_nTagCodePage))
            return;
    }
    CString strCause;
    // The read's diagnostics are shown only after a successful write; a failed write shows its
    // cause instead.
    if (!WriteCsvFile(strPath, BuildExportTable(arrColumns, arrRecords, arrFiles), strCause))
        ShowError(Res::FormatWriteFailure(strPath, strCause));
    else if (diagnostics.GetCount() > 0)
        diagnostics.exec();
}

BOOL CListTableCommands::PrepareImport(const std::vector<CFileAssocData*>& arrRecords,
                                       CImportDialog& dialog,
                                       std::vector<CFileAssocData*>& arrMatched,
                                       std::vector<CString>& arrMessages)
{
    // Both outputs start empty, so on FALSE arrMatched is empty, while arrMessages may still hold
    // the rows left out when no row matched.
    arrMatched.clear();
    arrMessages.clear();
    const CString strPath = ChooseTable(FALSE);
    if (strPath.IsEmpty())
        return FALSE;
    std::vector<CsvRow> arrRows;
    CString strError;
    tagIMPORTMAP map;
    // An empty table is mapped as an empty heading row and is reported through the same message
    // box as an unreadable one.
    if (!ReadCsvFile(strPath, arrRows, strError) ||
        !MapImportHeadings(arrRows.empty() ? CsvRow() : arrRows.front(), map, strError))
    {
        ShowError(FormatString(u"The table '%s' cannot be imported.\n%s", strPath, strError));
        return FALSE;
    }
    // With the heading row gone, the row indexes MatchImportRows returns count data rows only.
    arrRows.erase(arrRows.begin());

    std::vector<CString> arrPaths;
    for (const CFileAssocData* pRecord : arrRecords)
        arrPaths.push_back(pRecord->GetFullPath());
    tagIMPORTMATCH match = MatchImportRows(map, arrRows, arrPaths);
    arrMessages = std::move(match.arrMessages);
    if (match.arrListed.empty())
    {
        ShowError(FormatString(u"No row of the table '%s' names a listed file.", strPath));
        CDiagnosticDialog diagnostics(m_pOwner);
        for (const CString& strMessage : arrMessages)
            diagnostics.AddMessage(strMessage);
        if (diagnostics.GetCount() > 0)
            diagnostics.exec();
        return FALSE;
    }
    std::vector<CsvRow> arrMatchedRows;
    // arrListed and arrRows are parallel: entry i pairs a record index with the index of its row,
    // so records and rows keep the same order. The rows are moved, not copied.
    for (size_t i = 0; i < match.arrListed.size(); ++i)
    {
        arrMatched.push_back(arrRecords[match.arrListed[i]]);
        arrMatchedRows.push_back(std::move(arrRows[match.arrRows[i]]));
    }
    dialog.SetTable(Path::GetName(strPath), map, std::move(arrMatchedRows), match.nNamingRows,
                    match.arrListed.size());
    return TRUE;
}
