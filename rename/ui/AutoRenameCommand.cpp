/*
 * Runs one automatic rename over a list of selected records. Run fills a CAutoRename engine with
 * the records and takes the preset from CAutoRenameDialog when nPreset is negative, or from the
 * preset store otherwise. It then has the engine execute that preset while a CDiagnosticDialog
 * collects its messages. The command hands itself to the engine as its IRenameHost, and its
 * overrides here supply the wait cursor and the confirmation step; that step shows
 * CRenameListDialog over the engine's plan.
 */
#include "rename/ui/AutoRenameCommand.h"

#include "browser/ui/DiagnosticDialog.h"
#include "rename/AutoRenamePreset.h"
#include "rename/RenamePlan.h"
#include "rename/ui/AutoRenameDialog.h"
#include "rename/ui/RenameListDialog.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>

CAutoRenameCommand::CAutoRenameCommand(IBusyState& busyState, CAutoRenamePreset& presets,
                                       QWidget* pOwner)
    : m_busyState(busyState), m_presets(presets), m_pOwner(pOwner)
{
}

std::vector<CFileAssocData*> CAutoRenameCommand::Run(int nPreset,
                                                     const std::vector<CFileAssocData*>& arrRecords)
{
    CAutoRename engine(m_busyState, this);
    engine.SetChange(m_pChange);
    engine.SetTagCodePage(m_nTagCodePage);
    // The engine is filled before any dialog opens, so a selection the engine takes nothing from
    // ends the command with an empty result and no dialog.
    AddSelectedRecords(engine, arrRecords);
    if (engine.GetCount() == 0)
        return {};

    tagPRESETDATA preset;
    if (nPreset < 0)
    {
        CAutoRenameDialog dialog(m_pOwner);
        dialog.SetPresets(&m_presets);
        const auto itFirst = std::find_if(arrRecords.begin(), arrRecords.end(),
                                          [](const CFileAssocData* p) { return p != nullptr; });
        // The first non-null record is the one whose new name the dialog previews.
        dialog.SetPreviewRecord(*itFirst);
        if (dialog.DoModal() != QDialog::Accepted)
            return {};
        preset = dialog.m_preset;
    }
    else
    {
        // An index the store has no preset for ends the command without renaming.
        const tagPRESETDATA* pStored = m_presets.GetPreset(nPreset);
        if (!pStored)
            return {};
        preset = *pStored;
    }

    CDiagnosticDialog diagnostics(m_pOwner);
    // A failed run returns empty; after a successful one the diagnostics dialog is shown only when
    // it holds entries.
    if (!engine.Execute(preset, &diagnostics))
        return {};
    if (diagnostics.GetCount() > 0)
        diagnostics.exec();

    // The result keeps the non-null input records in their order, whether or not each was renamed.
    std::vector<CFileAssocData*> arrShown;
    std::copy_if(arrRecords.begin(), arrRecords.end(), std::back_inserter(arrShown),
                 [](const CFileAssocData* p) { return p != nullptr; });
    return arrShown;
}

void CAutoRenameCommand::BeginWaitCursor()
{
    // Qt keeps override cursors on a stack, so each BeginWaitCursor needs exactly one matching
    // EndWaitCursor.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void CAutoRenameCommand::EndWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

BOOL CAutoRenameCommand::ConfirmRename(CAutoRename& engine)
{
    CRenameListDialog dialog(m_pOwner);
    dialog.SetEngine(&engine);
    // TRUE only when the list dialog is accepted; Cancel or closing it gives FALSE.
    return dialog.DoModal() == QDialog::Accepted ? TRUE : FALSE;
}
