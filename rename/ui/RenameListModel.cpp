/*
 * Presents the engine's planned items as a three-column table of current name, planned name and
 * folder. Row n is engine item n, read through GetItem on every call, so the model holds no copy
 * of the plan. Only the check state is written back, and RefreshAll tells the views when the
 * engine's items were changed behind the model. The mark images are made once in the constructor,
 * one per ERenameImage value.
 */
#include "rename/ui/RenameListModel.h"

#include "browser/FileAssocData.h"
#include "browser/ui/QtString.h"
#include "rename/AutoRename.h"
#include "rename/RenamePlan.h"
#include "rename/ui/RenameImages.h"

// m_arrImages is filled by index up to RENAME_IMAGE_COUNT, so the count must equal the number of
// marks.
static_assert(RENAME_IMAGE_COUNT == 4, "one image per mark");

CRenameListModel::CRenameListModel(CAutoRename& engine, QObject* pParent)
    : QAbstractTableModel(pParent), m_engine(engine)
{
    for (int i = 0; i < RENAME_IMAGE_COUNT; ++i)
        m_arrImages[i] = RenameImages::CreateImage(static_cast<ERenameImage>(i));
}

tagRENAMEITEM* CRenameListModel::GetItem(int nRow) const
{
    // Rows map straight to engine item indexes.
    return m_engine.GetItem(nRow);
}

void CRenameListModel::RefreshAll()
{
    // With no rows there is no valid index for the range, so nothing is emitted.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, COLUMN_COUNT - 1));
}

int CRenameListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : m_engine.GetCount();
}

int CRenameListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant CRenameListModel::data(const QModelIndex& index, int nRole) const
{
    const tagRENAMEITEM* pItem = GetItem(index.row());
    // An item without a record shows nothing in any column.
    if (!pItem || !pItem->pRecord)
        return {};
    switch (nRole)
    {
    case Qt::DisplayRole:
    // The tooltip repeats the text so a clipped name can be read whole.
    case Qt::ToolTipRole:
        switch (index.column())
        {
        case COLUMN_FILENAME:
            return ToQString(pItem->pRecord->m_strFileName);
        case COLUMN_NEW_FILENAME:
            return ToQString(pItem->strNewName);
        case COLUMN_FOLDER:
            return ToQString(pItem->pRecord->GetFolder());
        default:
            return {};
        }
    case Qt::CheckStateRole:
        // The rename check box sits in the filename column only.
        if (index.column() == COLUMN_FILENAME)
            return pItem->bChecked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        // The filename column always shows the arrow; the new name shows the mark GetNewNameImage
        // picks for the item.
        if (index.column() == COLUMN_FILENAME)
            return m_arrImages[RENAME_IMAGE_ARROW];
        if (index.column() == COLUMN_NEW_FILENAME)
            return m_arrImages[GetNewNameImage(*pItem)];
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags CRenameListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only the filename column is user-checkable, matching the check box that data reports.
    if (index.isValid() && index.column() == COLUMN_FILENAME)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool CRenameListModel::setData(const QModelIndex& index, const QVariant& value, int nRole)
{
    tagRENAMEITEM* pItem = GetItem(index.row());
    if (!pItem || nRole != Qt::CheckStateRole || index.column() != COLUMN_FILENAME)
        return false;
    // Anything but Checked, PartiallyChecked included, clears the flag.
    pItem->bChecked = value.value<Qt::CheckState>() == Qt::Checked ? TRUE : FALSE;
    // Only the check state of this one cell is reported as changed.
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

QVariant CRenameListModel::headerData(int nSection, Qt::Orientation orientation, int nRole) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // Titles sit at the left and centred vertically, as the view's default alignment.
    if (nRole == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    if (nRole != Qt::DisplayRole)
        return {};
    switch (nSection)
    {
    case COLUMN_FILENAME:
        return QStringLiteral("Filename");
    case COLUMN_NEW_FILENAME:
        return QStringLiteral("New Filename");
    case COLUMN_FOLDER:
        return QStringLiteral("Folder");
    default:
        return {};
    }
}
