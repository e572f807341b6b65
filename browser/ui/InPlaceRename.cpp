/*
 * Ties in-place label editing in a file list view to renaming the file on disk. A label-edit
 * delegate installed on the view reports the committed text. The rename is posted to run after the
 * editor closes; it then moves the file, records an undo step when a history is available, and
 * updates the list and its model. Between the edit and the rename, the record is held by pointer
 * and looked up again, so a record dropped from the list in the meantime is skipped.
 */
#include "browser/ui/InPlaceRename.h"

#include "base/Path.h"
#include "browser/FileAssocData.h"
#include "browser/FileList.h"
#include "browser/FileMove.h"
#include "browser/UndoHistory.h"
#include "browser/ui/FileListModel.h"
#include "browser/ui/LabelEditDelegate.h"
#include "browser/ui/QtString.h"
#include "res/StringTable.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMessageBox>

CInPlaceRename::CInPlaceRename(QAbstractItemView& view, CFileList& list, CFileListModel& model)
    : m_view(view), m_list(list), m_model(model)
{
    // The delegate is parented to the view, which deletes it, and it replaces the view's item
    // delegate.
    m_pDelegate = new CLabelEditDelegate(
        [this](int nRow, const QString& strText) { OnEndLabelEdit(nRow, strText); }, &m_view);
    m_view.setItemDelegate(m_pDelegate);
}

QLineEdit* CInPlaceRename::GetEditor() const
{
    return m_pDelegate ? m_pDelegate->GetEditor() : nullptr;
}

void CInPlaceRename::Start(int nRow)
{
    // Negative rows, and a model with no columns, open no editor.
    if (nRow < 0 || m_model.columnCount() == 0)
        return;
    m_view.setFocus(Qt::OtherFocusReason);
    const QModelIndex index = m_model.index(nRow, 0);
    m_view.scrollTo(index);
    // edit opens the editor through the delegate only when the model's flags make the item
    // editable.
    m_view.edit(index);
    // The view selects the whole text when it opens the editor; the name alone is wanted.
    if (QLineEdit* pEdit = GetEditor())
        CLabelEditDelegate::SelectName(*pEdit);
}

void CInPlaceRename::OnEndLabelEdit(int nRow, const QString& strText)
{
    const CFileAssocData* pRecord = m_list.GetRecord(nRow);
    if (!pRecord)
        return;
    // The move and its message box wait until the editor has closed: a message box over the
    // closing editor would end the edit a second time.
    const bool bQueued = m_pRenameRecord != nullptr;
    m_pRenameRecord = pRecord;
    m_strRenameText = strText;
    // A second commit before Finish runs only replaces the pending record and text; one Finish
    // stays posted.
    if (!bQueued)
        QMetaObject::invokeMethod(
            &m_view, [this] { Finish(); }, Qt::QueuedConnection);
}

void CInPlaceRename::Finish()
{
    const CFileAssocData* pRecord = m_pRenameRecord;
    m_pRenameRecord = nullptr;
    // If the list no longer holds the record, IndexOf gives a negative row and nothing is renamed.
    const int nRow = m_list.IndexOf(pRecord);
    if (nRow < 0)
        return;
    RenameRecord(*m_list.GetRecord(nRow), ToCString(m_strRenameText));
}

void CInPlaceRename::RenameRecord(CFileAssocData& record, const CString& strName)
{
    const CString strOldPath = record.GetFullPath();
    const CString strNewPath = record.GetFolder() + Path::chSeparator + strName;
    // An unchanged name gives the same path: there is no move and no undo step.
    if (strNewPath == strOldPath)
        return;
    LONG lOsError = 0;
    // The history getter is optional; without it, the rename runs with no undo step.
    CUndoHistory* pHistory = m_getHistory ? m_getHistory() : nullptr;
    std::unique_ptr<CFileChange> pChange =
        pHistory ? pHistory->BeginChange(u"Rename") : std::unique_ptr<CFileChange>();
    const BOOL bRenamed = RenameRecordFile(record, strName, &lOsError, m_list.GetTagCodePage());
    if (bRenamed && pChange)
        pChange->FileRenamed(strOldPath, strNewPath);
    if (pHistory)
        pHistory->AddChange(std::move(pChange));
    if (!bRenamed)
    {
        // The warning shows both paths and the system's text for the error code.
        const CString strText =
            Res::FormatResourceString(Res::IDS_RENAME_FAILED, strOldPath, strNewPath) + u"\n\n" +
            GetOsErrorText(lOsError);
        QMessageBox box(QMessageBox::Warning,
                        ToQString(Res::LoadResourceString(Res::IDS_APP_TITLE)), ToQString(strText),
                        QMessageBox::Ok, &m_view);
        box.exec();
        return;
    }
    const int nRow = m_list.IndexOf(&record);
    // A record still valid keeps its row: the path index is rebuilt under the new path and the row
    // is redrawn. A record flagged stale is removed from the list instead.
    if (!record.m_bStale)
    {
        m_list.RefreshPathIndex();
        m_model.RowsChanged(nRow, nRow);
        return;
    }
    m_model.BeginRemove(nRow, nRow);
    m_list.RemoveAt(nRow);
    // The record was indexed under its old path; the index is built again without it.
    m_list.RefreshPathIndex();
    m_model.EndRemove();
}
