/*
 * A table view that sorts only when asked: a header click or SortByColumn records the column and
 * direction, shows the header's indicator and calls SortItems under a wait cursor. The header
 * subclass flips the arrow so an ascending sort shows the up mark. Selections are read and set as
 * row numbers, whole rows at a time. CWaitCursor holds the application's wait cursor for as long
 * as it lives.
 */
#include "browser/ui/SortListCtrl.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelection>
#include <QStyleOptionHeader>

namespace
{

// The header marks an ascending sort with the up mark and a descending one with the down mark
// (Qt's own header points the other way).
class CSortHeader : public QHeaderView
{
public:
    explicit CSortHeader(QWidget* pParent) : QHeaderView(Qt::Horizontal, pParent) {}

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* pOption, int nLogicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(pOption, nLogicalIndex);
        // A section without an indicator is left as the base class drew it; only the sorted
        // section has its arrow swapped.
        if (pOption->sortIndicator == QStyleOptionHeader::None)
            return;
        pOption->sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder
                                     ? QStyleOptionHeader::SortUp
                                     : QStyleOptionHeader::SortDown;
    }
};

} // namespace

CSortListCtrl::CSortListCtrl(QWidget* pParent) : QTableView(pParent)
{
    // The header is installed before the connect below, because horizontalHeader() must already
    // return this one for its clicks to reach OnHeaderClicked.
    auto* pHeader = new CSortHeader(this);
    pHeader->setHighlightSections(true);
    setHorizontalHeader(pHeader);
    // The list never sorts by itself and always has a clickable header.
    setSortingEnabled(false);
    horizontalHeader()->setSectionsClickable(true);
    // The indicator stays hidden until the first sort.
    horizontalHeader()->setSortIndicatorShown(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CSortListCtrl::OnHeaderClicked);
}

// Returns the previous column so a caller can restore it. A negative column clears the indicator
// and does not sort, e.g. SortByColumn(-1, TRUE) after a sort by column 2 returns 2 and leaves the
// rows where they are.
int CSortListCtrl::SortByColumn(int nColumn, BOOL bAscending)
{
    const int nOldColumn = m_nSortColumn;
    m_nSortColumn = nColumn;
    m_bSortAscending = bAscending;
    QHeaderView* pHeader = horizontalHeader();
    if (nColumn < 0)
    {
        pHeader->setSortIndicatorShown(false);
        pHeader->setSortIndicator(-1, Qt::AscendingOrder);
        return nOldColumn;
    }
    pHeader->setSortIndicator(nColumn, bAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    pHeader->setSortIndicatorShown(true);
    // The cursor is restored when wait goes out of scope, after SortItems returns.
    CWaitCursor wait;
    SortItems(nColumn, bAscending);
    return nOldColumn;
}

void CSortListCtrl::OnHeaderClicked(int nSection)
{
    // The direction flips from the last sort whatever its column: after an ascending sort on
    // column 1, a click on column 2 sorts column 2 descending.
    SortByColumn(nSection, !m_bSortAscending);
}

std::vector<int> CSortListCtrl::GetSelectedRows() const
{
    std::vector<int> arrRows;
    if (!selectionModel() || !model())
        return arrRows;
    const int nCount = model()->rowCount();
    // Ranges may overlap after toggles, so the rows are marked first: linear in the count.
    std::vector<char> selected(static_cast<size_t>(nCount), 0);
    bool bAny = false;
    for (const QItemSelectionRange& range : selectionModel()->selection())
    {
        // Each range is clipped to 0..nCount-1, e.g. a range 3..9 in a 5-row model marks rows 3
        // and 4.
        for (int n = std::max(range.top(), 0); n <= range.bottom() && n < nCount; ++n)
        {
            selected[static_cast<size_t>(n)] = 1;
            bAny = true;
        }
    }
    if (!bAny)
        return arrRows;
    // Reading the marks in order gives rows ascending, each once.
    for (int n = 0; n < nCount; ++n)
    {
        if (selected[static_cast<size_t>(n)])
            arrRows.push_back(n);
    }
    return arrRows;
}

int CSortListCtrl::GetSelectedCount() const
{
    // Builds the full row list just to count it.
    return static_cast<int>(GetSelectedRows().size());
}

void CSortListCtrl::SelectRows(const std::vector<int>& arrRows)
{
    if (!selectionModel() || !model())
        return;
    const int nColumns = model()->columnCount();
    QItemSelection selection;
    size_t i = 0;
    // Runs of consecutive rows become one range: {2,3,4,7} gives rows 2-4 and 7-7, each over every
    // column. Unordered or repeated rows only make more ranges. An empty list, or a model with no
    // columns, clears the selection.
    while (i < arrRows.size())
    {
        size_t j = i;
        while (j + 1 < arrRows.size() && arrRows[j + 1] == arrRows[j] + 1)
            ++j;
        if (nColumns > 0)
            selection.append(QItemSelectionRange(model()->index(arrRows[i], 0),
                                                 model()->index(arrRows[j], nColumns - 1)));
        i = j + 1;
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

CWaitCursor::CWaitCursor()
{
    // Override cursors stack, so nested waits each restore one level.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

CWaitCursor::~CWaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}
