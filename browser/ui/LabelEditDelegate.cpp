/*
 * Implements the label-edit delegate. Each new editor is remembered through a QPointer that clears
 * itself when the editor is deleted. The item's text is loaded with its name part selected, and a
 * commit goes to the owner's callback with the row instead of into the model.
 */
#include "browser/ui/LabelEditDelegate.h"

#include <QKeyEvent>
#include <QLineEdit>

CLabelEditDelegate::CLabelEditDelegate(EndEdit endEdit, QObject* pParent)
    : QStyledItemDelegate(pParent), m_endEdit(std::move(endEdit))
{
}

QWidget* CLabelEditDelegate::createEditor(QWidget* pParent, const QStyleOptionViewItem&,
                                          const QModelIndex&) const
{
    auto* pEdit = new QLineEdit(pParent);
    pEdit->setFrame(true);
    pEdit->setObjectName(QStringLiteral("LabelEdit"));
    // The member is mutable because createEditor is const.
    m_pEditor = pEdit;
    return pEdit;
}

void CLabelEditDelegate::setEditorData(QWidget* pEditor, const QModelIndex& index) const
{
    auto* pEdit = qobject_cast<QLineEdit*>(pEditor);
    if (!pEdit)
        return;
    pEdit->setText(index.data(Qt::EditRole).toString());
    SelectName(*pEdit);
}

void CLabelEditDelegate::setModelData(QWidget* pEditor, QAbstractItemModel*,
                                      const QModelIndex& index) const
{
    auto* pEdit = qobject_cast<QLineEdit*>(pEditor);
    // Nothing is written to the model; the owner decides what the text does.
    if (pEdit && m_endEdit)
        m_endEdit(index.row(), pEdit->text());
}

bool CLabelEditDelegate::eventFilter(QObject* pObject, QEvent* pEvent)
{
    // The base filter handles the key first, committing on Return or Enter. Returning true then
    // stops the key there.
    const bool bFiltered = QStyledItemDelegate::eventFilter(pObject, pEvent);
    if (pEvent->type() == QEvent::KeyPress && pObject == m_pEditor)
    {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if (nKey == Qt::Key_Return || nKey == Qt::Key_Enter)
            return true;
    }
    return bFiltered;
}

void CLabelEditDelegate::SelectName(QLineEdit& edit)
{
    const QString strText = edit.text();
    // "song.final.mp3" has its last dot at 10, so "song.final" is selected; "README" is selected
    // whole; ".bashrc" gets an empty selection at 0.
    const qsizetype nDot = strText.lastIndexOf(QLatin1Char('.'));
    if (nDot < 0)
        edit.selectAll();
    else
        edit.setSelection(0, static_cast<int>(nDot));
}
