/*
 * Builds and runs the "Confirm Rename" dialog over a CAutoRename engine's plan. OnInitDialog
 * creates a CRenameListModel on the engine each time the dialog runs and shows it in a flat,
 * unsorted tree view whose row numbers are the engine's item indexes. Alter, reached by the
 * button, a double click or F2, edits one item's planned name through CAlterNameDialog. It then
 * has the engine recompute the clashes and the model repaint every row. The legend below the list
 * explains the two marks a planned name can carry.
 */
#include "rename/ui/RenameListDialog.h"

#include "browser/ui/QtString.h"
#include "rename/AutoRename.h"
#include "rename/ui/AlterNameDialog.h"
#include "rename/ui/DialogButtons.h"
#include "rename/ui/RenameImages.h"
#include "rename/ui/RenameListModel.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace
{

// A legend line: the mark, then what it means.
void AddLegend(QGridLayout* pGrid, QWidget* pParent, ERenameImage nImage, const QString& strText)
{
    // rowCount() lies past the last row in use, so each call adds its line below the earlier ones.
    const int nRow = pGrid->rowCount();
    auto* pImage = new QLabel(pParent);
    // 16 by 16 pixels, the same size the list draws its marks at.
    pImage->setPixmap(RenameImages::CreateImage(nImage).pixmap(QSize(16, 16)));
    auto* pText = new QLabel(strText, pParent);
    pGrid->addWidget(pImage, nRow, 0);
    pGrid->addWidget(pText, nRow, 1);
}

} // namespace

CRenameListDialog::CRenameListDialog(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("376"));
    setWindowTitle(QStringLiteral("Confirm Rename"));

    auto* pText = new QLabel(
        QStringLiteral("Following list displays current and new filenames, before any renaming "
                       "you can check and verify filenames.\nClick Alter button to change the "
                       "new filename."),
        this);
    pText->setWordWrap(true);
    m_pAlter = new QPushButton(QStringLiteral("&Alter"), this);
    m_pAlter->setObjectName(QStringLiteral("1083"));

    m_pList = new QTreeView(this);
    m_pList->setObjectName(QStringLiteral("1081"));
    m_pList->setRootIsDecorated(false);
    m_pList->setItemsExpandable(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells cannot be edited in place; a new name comes only through Alter.
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setSortingEnabled(false);
    m_pList->setIconSize(QSize(16, 16));
    m_pList->setAllColumnsShowFocus(true);
    // Sorting is off and the headers cannot be clicked or moved, so view row n stays engine item
    // n, which OnAlter relies on.
    m_pList->header()->setSectionsClickable(false);
    m_pList->header()->setSectionsMovable(false);
    m_pList->header()->setStretchLastSection(false);
    m_pList->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // F2 alters the row as a double click does.
    auto* pAlterKey = new QAction(m_pList);
    pAlterKey->setShortcut(QKeySequence(Qt::Key_F2));
    // The shortcut fires only while the list has the focus.
    pAlterKey->setShortcutContext(Qt::WidgetShortcut);
    m_pList->addAction(pAlterKey);
    connect(pAlterKey, &QAction::triggered, this,
            [this]
            {
                // The row with the focus counts as chosen.
                const QModelIndex current = m_pList->currentIndex();
                // OnAlter looks only at the selection, so F2 on a focused but unselected row
                // selects it first.
                if (current.isValid() && !m_pList->selectionModel()->hasSelection())
                    m_pList->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
                OnAlter();
            });
    // A double click alters the selected row, as the button does.
    connect(m_pList, &QTreeView::doubleClicked, this, [this] { OnAlter(); });
    connect(m_pAlter, &QPushButton::clicked, this, &CRenameListDialog::OnAlter);

    auto* pLegend = new QGridLayout;
    pLegend->setColumnStretch(1, 1);
    AddLegend(pLegend, this, RENAME_IMAGE_PARTIAL,
              QStringLiteral("Indicates some fields in the new filename are empty."));
    AddLegend(pLegend, this, RENAME_IMAGE_CLASH,
              QStringLiteral("Indicates a file with this name already exist."));

    const tagOKCANCEL buttons = CreateOkCancel(*this);
    QDialogButtonBox* pButtons = buttons.pBox;
    QPushButton* pOK = buttons.pOK;
    QPushButton* pCancel = buttons.pCancel;

    auto* pTop = new QHBoxLayout;
    pTop->addWidget(pText, 1);
    pTop->addWidget(m_pAlter, 0, Qt::AlignBottom);
    auto* pBottom = new QHBoxLayout;
    pBottom->addLayout(pLegend, 1);
    pBottom->addWidget(pButtons, 0, Qt::AlignBottom);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pTop);
    pLayout->addWidget(m_pList, 1);
    pLayout->addLayout(pBottom);

    setTabOrder(m_pAlter, m_pList);
    setTabOrder(m_pList, pOK);
    setTabOrder(pOK, pCancel);
    resize(760, 420);
}

CRenameListDialog::~CRenameListDialog() = default;

int CRenameListDialog::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CRenameListDialog::OnInitDialog()
{
    // A model from an earlier run is dropped, so every exec shows the engine's plan afresh.
    delete m_pModel;
    m_pModel = nullptr;
    // Without an engine no model is set.
    if (!m_pEngine)
        return;
    m_pModel = new CRenameListModel(*m_pEngine, this);
    m_pList->setModel(m_pModel);
    // Column widths take effect only once the model has given the view its columns.
    m_pList->setColumnWidth(CRenameListModel::COLUMN_FILENAME, 300);
    m_pList->setColumnWidth(CRenameListModel::COLUMN_NEW_FILENAME, 300);
    m_pList->setColumnWidth(CRenameListModel::COLUMN_FOLDER, 500);
    // The list takes the keys: Return confirms, F2 alters, the arrows move.
    m_pList->setFocus();
    // The first row becomes current without being selected: it carries the focus mark and F2 will
    // select it, but the Alter button still needs a selection.
    if (m_pModel->rowCount() > 0)
        m_pList->selectionModel()->setCurrentIndex(m_pModel->index(0, 0),
                                                   QItemSelectionModel::NoUpdate);
}

void CRenameListDialog::OnAlter()
{
    if (!m_pModel)
        return;
    const QModelIndexList arrSelected = m_pList->selectionModel()->selectedRows();
    if (arrSelected.isEmpty())
        return;
    // The smallest selected row is the one altered.
    int nRow = arrSelected.first().row();
    for (const QModelIndex& index : arrSelected)
        nRow = std::min(nRow, index.row());
    tagRENAMEITEM* pItem = m_pModel->GetItem(nRow);
    if (!pItem)
        return;

    CAlterNameDialog dialog(this);
    dialog.m_strName = pItem->strNewName;
    // Cancel or an unchanged name leaves the plan and the marks as they are.
    if (dialog.DoModal() != QDialog::Accepted || dialog.m_strName == pItem->strNewName)
        return;
    // Every clash is worked out again against all names as they now stand.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pItem->strNewName = dialog.m_strName;
    // A typed name is flagged in bAllFields as having every field, whatever it holds.
    pItem->bAllFields = TRUE;
    // A name the user gave is one to use.
    pItem->bChecked = TRUE;
    m_pEngine->UpdateConflicts();
    // RefreshAll then repaints every row, since any row's mark may have changed.
    m_pModel->RefreshAll();
    QApplication::restoreOverrideCursor();
}
