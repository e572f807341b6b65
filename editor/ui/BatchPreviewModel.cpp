/*
 * Serves a table model over a borrowed vector of batch files. Column 0 holds the file name, and
 * each chosen field then adds two columns: the value it has and the value it will get. SetFiles
 * and SetFields reset the model so that views ask for the counts again. Refresh only reports that
 * every cell changed, for when the files' after values were recomputed in place. data works out
 * the field and the side from the column number, greys files that do not change and marks each new
 * value that differs.
 */
#include "editor/ui/BatchPreviewModel.h"

#include "base/Path.h"
#include "browser/ui/QtString.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPalette>

CBatchPreviewModel::CBatchPreviewModel(QObject* pParent) : QAbstractTableModel(pParent) {}

void CBatchPreviewModel::SetFiles(const std::vector<tagBATCHFILE>* pFiles)
{
    // The reset brackets the pointer change, so attached views drop every index into the old
    // vector before the new one is read.
    beginResetModel();
    m_pFiles = pFiles;
    endResetModel();
}

bool CBatchPreviewModel::SetFields(const std::vector<EBatchField>& arrFields)
{
    // An equal list returns false without a reset, so calling it again with the same fields leaves
    // the view's selection and scrolling untouched.
    if (arrFields == m_arrFields)
        return false;
    beginResetModel();
    m_arrFields = arrFields;
    endResetModel();
    return true;
}

void CBatchPreviewModel::Refresh()
{
    // With no rows or no columns, index(rowCount() - 1, ...) would be invalid, so nothing is
    // emitted. The counts must not have changed; a different vector needs SetFiles.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int CBatchPreviewModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, and a null vector counts as empty.
    return parent.isValid() || !m_pFiles ? 0 : static_cast<int>(m_pFiles->size());
}

int CBatchPreviewModel::columnCount(const QModelIndex& parent) const
{
    // Two fields give 1 + 2 * 2 = 5 columns.
    return parent.isValid() ? 0 : 1 + 2 * static_cast<int>(m_arrFields.size());
}

QVariant CBatchPreviewModel::data(const QModelIndex& index, int nRole) const
{
    if (!index.isValid() || !m_pFiles || index.row() >= rowCount())
        return QVariant();
    const tagBATCHFILE& file = (*m_pFiles)[static_cast<size_t>(index.row())];
    if (index.column() == 0)
    {
        switch (nRole)
        {
        case Qt::DisplayRole:
            return ToQString(Path::GetName(file.strPath));
        case Qt::ToolTipRole:
            return ToQString(file.strPath);
        case Qt::ForegroundRole:
            // An empty QVariant lets the view use its normal text colour for files that change.
            return file.IsChanged() ? QVariant()
                                    : QVariant(QApplication::palette().brush(QPalette::Disabled,
                                                                             QPalette::Text));
        default:
            return QVariant();
        }
    }
    // Column c maps to field (c - 1) / 2 and to the new value when (c - 1) % 2 is 1. For example,
    // column 4 gives (3 / 2, 3 % 2) = (1, 1), the new value of the second field.
    const EBatchField field = m_arrFields[static_cast<size_t>((index.column() - 1) / 2)];
    const bool bNew = (index.column() - 1) % 2 == 1;
    // A file that was not read never counts as changed, whatever its before and after hold.
    const bool bChanged = file.bRead && file.before[field] != file.after[field];
    switch (nRole)
    {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return ToQString(bNew ? file.after[field] : file.before[field]);
    case Qt::ForegroundRole:
        // The changed new value is drawn in black on the fixed marker colour below, not in the
        // palette's text colour.
        if (bNew && bChanged)
            return QBrush(Qt::black);
        return file.IsChanged()
                   ? QVariant()
                   : QVariant(QApplication::palette().brush(QPalette::Disabled, QPalette::Text));
    case Qt::FontRole:
        if (bNew && bChanged)
        {
            QFont font;
            font.setBold(true);
            return font;
        }
        return QVariant();
    case Qt::BackgroundRole:
        // A marker colour of its own, readable in light and dark palettes alike.
        return bNew && bChanged ? QVariant(QBrush(QColor(255, 236, 150))) : QVariant();
    default:
        return QVariant();
    }
}

QVariant CBatchPreviewModel::headerData(int nSection, Qt::Orientation orientation, int nRole) const
{
    if (orientation != Qt::Horizontal || nRole != Qt::DisplayRole)
        return QVariant();
    if (nSection == 0)
        return QStringLiteral("File");
    // Sections past the last field column have no heading.
    if (nSection < 1 || nSection >= columnCount())
        return QVariant();
    const QString strField =
        QString::fromUtf16(GetBatchFieldName(m_arrFields[static_cast<size_t>((nSection - 1) / 2)]));
    // An even offset is the current value. A field named Artist, for example, heads column 1 with
    // "Artist now" and column 2 with "New artist".
    return (nSection - 1) % 2 == 0 ? QStringLiteral("%1 now").arg(strField)
                                   : QStringLiteral("New %1").arg(strField.toLower());
}
