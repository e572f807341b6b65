/*
 * Turns mouse events into an in-list drag of the selected rows. A plain left press on a selected
 * row arms a possible drag; moving past the start-drag distance begins it: a floating label window
 * follows the cursor, the viewport grabs the mouse and an insertion line is drawn. The release
 * picks the target row and hands it to the subclass's MoveSelectionTo. CancelDrag, called on a
 * release elsewhere, on focus loss, hiding and destruction, clears the armed and dragging states
 * without moving anything.
 */
#include "browser/ui/DragDropListCtrl.h"

#include "browser/ui/BrowserImages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

CDragDropListCtrl::CDragDropListCtrl(QWidget* pParent) : CSortListCtrl(pParent)
{
    m_fontBold = QFont(QStringLiteral("Tahoma"), 8);
    m_fontBold.setBold(true);
    // Qt's own drag and drop is not used: the items move inside the list only.
    setDragEnabled(false);
}

CDragDropListCtrl::~CDragDropListCtrl()
{
    // Releases the mouse grab and the label window if the list goes away mid-drag.
    CancelDrag();
}

QString CDragDropListCtrl::GetDragLabel(int nCount)
{
    // One item gives "1 item", three give "3 items"; zero stays "0 item", as only counts above one
    // add the "s".
    QString str = QStringLiteral("%1 item").arg(nCount);
    if (nCount > 1)
        str += QLatin1Char('s');
    return str;
}

QPixmap CDragDropListCtrl::CreateDragImage(int nCount, QRect* pLabel) const
{
    QPixmap pixmap = BrowserImages::CreateDragBackground();
    const QString strLabel = GetDragLabel(nCount);
    QPainter painter(&pixmap);
    painter.setFont(m_fontBold);
    const QFontMetrics metrics(m_fontBold);
    // The text's size grown by 4 pixels left and right and 2 above and below, then centred: a 40
    // by 13 text gives a 48 by 17 box.
    QRect rect(0, 0, metrics.horizontalAdvance(strLabel), metrics.height());
    rect.adjust(-4, -2, 4, 2);
    rect.moveCenter(pixmap.rect().center());
    painter.fillRect(rect, QColor(53, 180, 240));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, strLabel);
    if (pLabel)
        *pLabel = rect;
    return pixmap;
}

int CDragDropListCtrl::GetInsertMark(bool* pbAfter) const
{
    if (pbAfter)
        *pbAfter = m_bInsertAfter;
    return m_nInsertMark;
}

int CDragDropListCtrl::HitInsertionPoint(const QPoint& pt, bool bOrBelow, bool* pbLower) const
{
    // No model counts as an empty list.
    const int nCount = model() ? model()->rowCount() : 0;
    if (nCount == 0)
        return -1;
    int nRow = rowAt(pt.y());
    if (nRow < 0)
    {
        // Outside the rows: the nearest is the first or the last item.
        const int nTop = rowViewportPosition(0);
        // rowAt gave -1: a point above the first row's top maps to row 0, any other to the last
        // row.
        nRow = (pt.y() < nTop) ? 0 : nCount - 1;
    }
    const int nTop = rowViewportPosition(nRow);
    const int nMiddle = nTop + rowHeight(nRow) / 2;
    if (pbLower)
        *pbLower = bOrBelow ? pt.y() >= nMiddle : pt.y() > nMiddle;
    return nRow;
}

void CDragDropListCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    // Cleared on every press so that an arm left from an earlier press cannot start a drag.
    m_bMaybeDrag = false;
    // Other buttons and modified clicks go to the base class untouched.
    if (pEvent->button() == Qt::LeftButton && pEvent->modifiers() == Qt::NoModifier)
    {
        const QModelIndex index = indexAt(pEvent->position().toPoint());
        if (index.isValid())
        {
            m_ptPress = pEvent->position().toPoint();
            m_nPressRow = index.row();
            // Taken before the base class can change the selection.
            m_bPressOnSelected = selectionModel()->isRowSelected(index.row(), QModelIndex());
            if (m_bPressOnSelected)
            {
                // The selection stays as it is until the button is released without a drag.
                setFocus(Qt::MouseFocusReason);
                pEvent->accept();
            }
            else
            {
                // The press selects the item, which a drag then takes along.
                CSortListCtrl::mousePressEvent(pEvent);
            }
            // Armed only when the pressed row is selected after the press.
            m_bMaybeDrag = selectionModel()->isRowSelected(index.row(), QModelIndex());
            return;
        }
    }
    CSortListCtrl::mousePressEvent(pEvent);
}

void CDragDropListCtrl::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QPoint pt = pEvent->position().toPoint();
    // The left button is no longer held although no release reached this list.
    if ((m_bDragging || m_bMaybeDrag) && !(pEvent->buttons() & Qt::LeftButton))
    {
        // The release went elsewhere: the drag ends where it is, without a move.
        CancelDrag();
        CSortListCtrl::mouseMoveEvent(pEvent);
        return;
    }
    if (m_bDragging)
    {
        DragTo(pt, pEvent->globalPosition().toPoint());
        pEvent->accept();
        return;
    }
    if (m_bMaybeDrag)
    {
        // Manhattan distance: with a start distance of 10, a move by (6, 5) gives 11 and starts
        // the drag.
        if ((pt - m_ptPress).manhattanLength() >= QApplication::startDragDistance())
        {
            m_bMaybeDrag = false;
            BeginDrag(pEvent->globalPosition().toPoint());
            // Shows the label and the mark at once rather than on the next move.
            DragTo(pt, pEvent->globalPosition().toPoint());
        }
        // While armed, moves are not passed on to the base class.
        pEvent->accept();
        return;
    }
    CSortListCtrl::mouseMoveEvent(pEvent);
}

void CDragDropListCtrl::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (m_bDragging && pEvent->button() == Qt::LeftButton)
    {
        // The grab and the mark go before the move runs.
        EndDrag();
        bool bLower = false;
        // Here the middle counts as upper. Below the middle of row 3 gives target 4; below the
        // last of 10 rows gives 10, the end.
        const int nRow = HitInsertionPoint(pEvent->position().toPoint(), false, &bLower);
        if (nRow >= 0)
        {
            CWaitCursor wait;
            MoveSelectionTo(bLower ? nRow + 1 : nRow);
        }
        pEvent->accept();
        return;
    }
    // A click on a selected row without a drag.
    if (m_bMaybeDrag && pEvent->button() == Qt::LeftButton && m_bPressOnSelected)
    {
        // A click on a selected item without a drag selects that item alone.
        m_bMaybeDrag = false;
        const QModelIndex index = model()->index(m_nPressRow, 0);
        if (index.isValid())
        {
            // ClearAndSelect with Rows leaves that row the only selected one and makes it current.
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
        }
        pEvent->accept();
        return;
    }
    m_bMaybeDrag = false;
    CSortListCtrl::mouseReleaseEvent(pEvent);
}

void CDragDropListCtrl::focusOutEvent(QFocusEvent* pEvent)
{
    // Another window or a menu took over: the mouse is not left captured.
    CancelDrag();
    CSortListCtrl::focusOutEvent(pEvent);
}

void CDragDropListCtrl::hideEvent(QHideEvent* pEvent)
{
    // Hiding ends a drag just as a loss of focus does.
    CancelDrag();
    CSortListCtrl::hideEvent(pEvent);
}

void CDragDropListCtrl::CancelDrag()
{
    m_bMaybeDrag = false;
    // EndDrag only during a drag, so the mouse is released only after a grab.
    if (m_bDragging)
        EndDrag();
}

void CDragDropListCtrl::BeginDrag(const QPoint& ptGlobal)
{
    QRect rectLabel;
    const QPixmap pixmap = CreateDragImage(GetSelectedCount(), &rectLabel);
    // A parentless tool-tip window that lets input through, so it never takes the events meant for
    // the list.
    m_pDragImage = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint |
                                                         Qt::WindowTransparentForInput);
    m_pDragImage->setAttribute(Qt::WA_TranslucentBackground);
    m_pDragImage->setAttribute(Qt::WA_ShowWithoutActivating);
    m_pDragImage->setPixmap(pixmap);
    m_pDragImage->resize(pixmap.size());
    // The cursor holds the label by its bottom right corner.
    m_ptHotSpot = rectLabel.bottomRight();
    // Placed so that the hot spot lies under the cursor.
    m_pDragImage->move(ptGlobal - m_ptHotSpot);
    m_bDragging = TRUE;
    // The mouse events of a list arrive at its viewport, so the viewport holds the capture.
    viewport()->grabMouse();
}

void CDragDropListCtrl::DragTo(const QPoint& ptViewport, const QPoint& ptGlobal)
{
    bool bLower = false;
    const int nRow = HitInsertionPoint(ptViewport, true, &bLower);
    SetInsertMark(nRow, bLower);
    // Outside the viewport the label hides and the cursor shows the forbidden sign.
    const bool bInside = viewport()->rect().contains(ptViewport);
    if (m_pDragImage)
    {
        m_pDragImage->move(ptGlobal - m_ptHotSpot);
        m_pDragImage->setVisible(bInside);
    }
    viewport()->setCursor(bInside ? Qt::ArrowCursor : Qt::ForbiddenCursor);
}

void CDragDropListCtrl::EndDrag()
{
    // Destroying the label closes its window.
    m_pDragImage.reset();
    viewport()->releaseMouse();
    viewport()->unsetCursor();
    // -1 removes the mark; SetInsertMark repaints.
    SetInsertMark(-1, false);
    m_bDragging = FALSE;
}

void CDragDropListCtrl::SetInsertMark(int nRow, bool bAfter)
{
    // DragTo calls this on every move, so an unchanged mark causes no repaint.
    if (nRow == m_nInsertMark && bAfter == m_bInsertAfter)
        return;
    m_nInsertMark = nRow;
    m_bInsertAfter = bAfter;
    viewport()->update();
}

void CDragDropListCtrl::SetEmptyText(const QString& strText)
{
    m_strEmptyText = strText;
    viewport()->update();
}

void CDragDropListCtrl::paintEvent(QPaintEvent* pEvent)
{
    CSortListCtrl::paintEvent(pEvent);
    // The hint is drawn over the base painting only while there is no model or no row.
    if (!m_strEmptyText.isEmpty() && (!model() || model()->rowCount() == 0))
    {
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        const QRect rect = viewport()->rect().adjusted(16, 16, -16, -16);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, m_strEmptyText);
    }
    // A mark outside the rows draws nothing.
    if (m_nInsertMark < 0 || !model() || m_nInsertMark >= model()->rowCount())
        return;
    int nY = rowViewportPosition(m_nInsertMark);
    if (m_bInsertAfter)
        nY += rowHeight(m_nInsertMark);
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Text), 2));
    painter.drawLine(0, nY, viewport()->width(), nY);
}
