/*
 * A one-column, lazily filled tree model of folders. The roots come from the caller, and a node's
 * subfolders are read from disk only when the view fetches them. Nodes are owned through vectors
 * of unique_ptr, m_arrRoots at the top and arrChildren below, and each index carries a raw pointer
 * to its node; a node's row is therefore found by searching its siblings. hasChildren probes for a
 * single folder, fetchMore lists and sorts the folders, Refresh merges a new listing into the
 * existing rows, and FindPath walks down from the longest matching root, fetching along the way.
 */
#include "FolderTreeModel.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QIcon>

#include <algorithm>

namespace
{

// Hidden folders stay out of the tree, as in the desktop's file manager.
constexpr QDir::Filters FOLDER_FILTER = QDir::Dirs | QDir::NoDotAndDotDot;

// The file system's rule for names: Windows ignores case.
#ifdef _WIN32
constexpr Qt::CaseSensitivity NAME_CASE = Qt::CaseInsensitive;
#else
// Used only when FindPath matches paths; the display order uses the collator instead.
constexpr Qt::CaseSensitivity NAME_CASE = Qt::CaseSensitive;
#endif

} // namespace

// The roots' subfolders are not read here. Their kind is kept so that data can choose their icons
// and tool tips.
CFolderTreeModel::CFolderTreeModel(const std::vector<tagFOLDERROOT>& arrRoots, QObject* pParent)
    : QAbstractItemModel(pParent)
{
    // The collator sorts case-insensitively, and numeric mode puts "disc2" before "disc10".
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setNumericMode(true);
    for (const tagFOLDERROOT& root : arrRoots)
    {
        auto pNode = std::make_unique<CNode>();
        pNode->strName = root.strName;
        // Kept with "/" as Qt spells paths, whichever separator the caller used.
        pNode->strPath = QDir::fromNativeSeparators(root.strPath);
        pNode->nRootKind = root.nKind;
        pNode->bRoot = true;
        m_arrRoots.push_back(std::move(pNode));
    }
}

CFolderTreeModel::~CFolderTreeModel() = default;

CFolderTreeModel::CNode* CFolderTreeModel::NodeOf(const QModelIndex& index) const
{
    // An invalid index stands for the invisible top of the tree, whose children are the roots.
    return index.isValid() ? static_cast<CNode*>(index.internalPointer()) : nullptr;
}

const std::vector<std::unique_ptr<CFolderTreeModel::CNode>>&
CFolderTreeModel::SiblingsOf(const CNode* pNode) const
{
    // A top-level node has no parent, so its siblings are the model's roots.
    return pNode->pParent ? pNode->pParent->arrChildren : m_arrRoots;
}

int CFolderTreeModel::RowOf(const CNode* pNode) const
{
    const auto& arrSiblings = SiblingsOf(pNode);
    const auto it = std::find_if(arrSiblings.begin(), arrSiblings.end(),
                                 [&](const std::unique_ptr<CNode>& p) { return p.get() == pNode; });
    // A linear search over the siblings; -1 when the node is not among them.
    return it == arrSiblings.end() ? -1 : static_cast<int>(it - arrSiblings.begin());
}

QModelIndex CFolderTreeModel::IndexOf(const CNode* pNode) const
{
    if (!pNode)
        return {};
    // A null node gives the invalid index, which is the parent of the roots.
    return createIndex(RowOf(pNode), 0, const_cast<CNode*>(pNode));
}

QString CFolderTreeModel::GetItemPath(const QModelIndex& index) const
{
    const CNode* pNode = NodeOf(index);
    return pNode ? pNode->strPath : QString();
}

QString CFolderTreeModel::ChildPath(const CNode& node, const QString& strName)
{
    // A root such as "/" or "C:/" already ends in a separator: "/" plus "usr" gives "/usr", while
    // "/data" plus "docs" gives "/data/docs".
    return node.strPath.endsWith(u'/') ? node.strPath + strName : node.strPath + u'/' + strName;
}

bool CFolderTreeModel::HasVisibleFolders(const QString& strPath)
{
    // An item without a path (a grouping item) holds nothing of the file system.
    if (strPath.isEmpty())
        return false;
    // Only the first match matters, so the folder is not fully listed or sorted just to decide
    // whether an expand arrow is shown.
    QDirIterator it(strPath, FOLDER_FILTER);
    return it.hasNext();
}

QStringList CFolderTreeModel::ReadFolderNames(const QString& strPath) const
{
    if (strPath.isEmpty())
        return {};
    // No sorting by QDir, since the collator sort follows. A folder that cannot be read gives an
    // empty list.
    QStringList arrNames = QDir(strPath).entryList(FOLDER_FILTER, QDir::NoSort);
    // Names equal but for case are ordered exactly, so the order never depends on the listing.
    std::sort(arrNames.begin(), arrNames.end(),
              [&](const QString& a, const QString& b)
              {
                  const int nOrder = m_collator.compare(a, b);
                  // Names equal under the collator, such as "Docs" and "docs", fall back to
                  // comparing code units, so "Docs" comes first.
                  return nOrder != 0 ? nOrder < 0 : a < b;
              });
    return arrNames;
}

QModelIndex CFolderTreeModel::index(int nRow, int nColumn, const QModelIndex& parent) const
{
    // Only column 0 exists. Negative or too-large rows give an invalid index.
    if (nColumn != 0 || nRow < 0)
        return {};
    const CNode* pParent = NodeOf(parent);
    const auto& arrChildren = pParent ? pParent->arrChildren : m_arrRoots;
    if (nRow >= static_cast<int>(arrChildren.size()))
        return {};
    return createIndex(nRow, 0, arrChildren[static_cast<size_t>(nRow)].get());
}

QModelIndex CFolderTreeModel::parent(const QModelIndex& index) const
{
    const CNode* pNode = NodeOf(index);
    // A root's parent pointer is null, so its parent is the invalid index.
    return pNode ? IndexOf(pNode->pParent) : QModelIndex();
}

int CFolderTreeModel::rowCount(const QModelIndex& parent) const
{
    // Only items in column 0 have children.
    if (parent.column() > 0)
        return 0;
    const CNode* pParent = NodeOf(parent);
    return static_cast<int>(pParent ? pParent->arrChildren.size() : m_arrRoots.size());
}

int CFolderTreeModel::columnCount(const QModelIndex& /*parent*/) const
{
    return 1;
}

QVariant CFolderTreeModel::data(const QModelIndex& index, int nRole) const
{
    const CNode* pNode = NodeOf(index);
    if (!pNode)
        return {};
    switch (nRole)
    {
    case Qt::DisplayRole:
        return pNode->strName;
    case Qt::ToolTipRole:
        // Only roots show a tool tip: their path with the system's separators.
        return pNode->bRoot ? QDir::toNativeSeparators(pNode->strPath) : QVariant();
    case Qt::DecorationRole:
        if (pNode->bRoot)
        {
            switch (pNode->nRootKind)
            {
            case tagFOLDERROOT::ROOT_HOME:
                // Home uses the theme's home icon when the theme has one, and the plain folder
                // icon otherwise.
                return QIcon::fromTheme(QStringLiteral("user-home"),
                                        m_iconProvider.icon(QFileIconProvider::Folder));
            case tagFOLDERROOT::ROOT_FILE_SYSTEM:
                return m_iconProvider.icon(QFileIconProvider::Computer);
            case tagFOLDERROOT::ROOT_VOLUME:
                return m_iconProvider.icon(QFileIconProvider::Drive);
            }
        }
        // Non-root nodes get the plain folder icon.
        return m_iconProvider.icon(QFileIconProvider::Folder);
    default:
        return {};
    }
}

Qt::ItemFlags CFolderTreeModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool CFolderTreeModel::hasChildren(const QModelIndex& parent) const
{
    const CNode* pNode = NodeOf(parent);
    if (!pNode)
        return !m_arrRoots.empty();
    // Once fetched, the node answers from its children. Before that, the disk is probed once and
    // the answer is cached in nHasFolders (-1 unknown, 0 none, 1 some). That field is written here
    // through a const node, so it must be mutable.
    if (pNode->bFetched)
        return !pNode->arrChildren.empty();
    if (pNode->nHasFolders < 0)
        pNode->nHasFolders = HasVisibleFolders(pNode->strPath) ? 1 : 0;
    return pNode->nHasFolders != 0;
}

bool CFolderTreeModel::canFetchMore(const QModelIndex& parent) const
{
    const CNode* pNode = NodeOf(parent);
    // Every node can be fetched once; the invisible top never is.
    return pNode && !pNode->bFetched;
}

void CFolderTreeModel::fetchMore(const QModelIndex& parent)
{
    CNode* pNode = NodeOf(parent);
    if (!pNode || pNode->bFetched)
        return;
    // The node is marked first, so an empty or unreadable folder is not read again by fetchMore;
    // only Refresh reads it again.
    pNode->bFetched = true;
    const QStringList arrNames = ReadFolderNames(pNode->strPath);
    if (arrNames.isEmpty())
    {
        // The expand button goes away once the folder turns out to hold no folders.
        if (pNode->nHasFolders != 0)
        {
            pNode->nHasFolders = 0;
            // The change makes the view ask hasChildren again. The node is now fetched and has no
            // children, so its arrow goes away.
            emit dataChanged(parent, parent);
        }
        return;
    }
    // The node had no children, so all names go in as one insertion of rows 0 to n-1.
    beginInsertRows(parent, 0, static_cast<int>(arrNames.size()) - 1);
    for (const QString& strName : arrNames)
    {
        auto pChild = std::make_unique<CNode>();
        pChild->strName = strName;
        pChild->strPath = ChildPath(*pNode, strName);
        pChild->pParent = pNode;
        pNode->arrChildren.push_back(std::move(pChild));
    }
    endInsertRows();
}

void CFolderTreeModel::MarkStale(const QModelIndex& index)
{
    if (CNode* pNode = NodeOf(index))
        pNode->bStale = pNode->bFetched;
}

void CFolderTreeModel::Refresh(const QModelIndex& index)
{
    // Refresh updates a fetched node's children to match the disk without rebuilding them, so
    // folders that are still there keep their subtrees. For a node that was never fetched, it is
    // simply the first read.
    CNode* pNode = NodeOf(index);
    if (!pNode)
        return;
    pNode->bStale = false;
    if (!pNode->bFetched)
    {
        fetchMore(index);
        return;
    }
    const QStringList arrNames = ReadFolderNames(pNode->strPath);
    auto& arrChildren = pNode->arrChildren;

    // Folders that went away, from the last so the rows of the others stay valid.
    for (int nRow = static_cast<int>(arrChildren.size()) - 1; nRow >= 0; --nRow)
    {
        // Names are matched exactly, with case. Erasing a child deletes its whole subtree.
        if (!arrNames.contains(arrChildren[static_cast<size_t>(nRow)]->strName))
        {
            beginRemoveRows(index, nRow, nRow);
            arrChildren.erase(arrChildren.begin() + nRow);
            endRemoveRows();
        }
    }
    // New folders at their places in the order; both lists are in the same order.
    for (int nRow = 0; nRow < static_cast<int>(arrNames.size()); ++nRow)
    {
        // After the removals, the children are a subsequence of the new names in the same order,
        // so a mismatch at nRow means a new name belongs there. For children [a, c] and names [a,
        // b, c]: row 0 matches, "b" is inserted at row 1, and row 2 then matches "c".
        const QString& strName = arrNames[nRow];
        if (nRow < static_cast<int>(arrChildren.size()) &&
            arrChildren[static_cast<size_t>(nRow)]->strName == strName)
            continue;
        beginInsertRows(index, nRow, nRow);
        auto pChild = std::make_unique<CNode>();
        pChild->strName = strName;
        pChild->strPath = ChildPath(*pNode, strName);
        pChild->pParent = pNode;
        arrChildren.insert(arrChildren.begin() + nRow, std::move(pChild));
        endInsertRows();
    }
}

QModelIndex CFolderTreeModel::FindPath(const QString& strPathIn)
{
    // Empty or relative paths, paths under no root, and missing folders all give an invalid index.
    if (strPathIn.isEmpty())
        return {};
    // cleanPath turns separators into "/", resolves "." and "..", and drops any trailing
    // separator.
    const QString strPath = QDir::cleanPath(strPathIn);
    if (!QDir::isAbsolutePath(strPath))
        return {};

    // A root that ends in a separator ("/", "C:/") holds every path that begins with it.
    auto isAtOrUnder = [&](const QString& strRoot)
    {
        // A root without a trailing separator needs a whole-name match: "/data" matches "/data"
        // and "/data/x" but not "/database".
        if (strRoot.endsWith(u'/'))
            return strPath.startsWith(strRoot, NAME_CASE);
        return strPath.compare(strRoot, NAME_CASE) == 0 ||
               strPath.startsWith(strRoot + u'/', NAME_CASE);
    };
    CNode* pNode = nullptr;
    for (const auto& pRoot : m_arrRoots)
    {
        // The longest matching root wins: with roots "/" and "/media/disk", the path
        // "/media/disk/music" starts at the volume. Roots with empty paths are skipped.
        if (!pRoot->strPath.isEmpty() && isAtOrUnder(pRoot->strPath) &&
            (!pNode || pRoot->strPath.size() > pNode->strPath.size()))
            pNode = pRoot.get();
    }
    if (!pNode)
        return {};

    // The rest of the path after the root is split into folder names. For root "/data" and
    // "/data/a/b", the rest is "/a/b", giving a and b; empty parts from leading separators are
    // skipped.
    const QStringList arrParts = strPath.mid(pNode->strPath.size()).split(u'/', Qt::SkipEmptyParts);
    for (const QString& strPart : arrParts)
    {
        const QModelIndex index = IndexOf(pNode);
        // Each folder on the way is read as needed (its rows are inserted), so every ancestor of
        // the found node is fetched.
        if (!pNode->bFetched)
            fetchMore(index);
        const auto it = std::find_if(pNode->arrChildren.begin(), pNode->arrChildren.end(),
                                     [&](const std::unique_ptr<CNode>& p)
                                     { return p->strName.compare(strPart, NAME_CASE) == 0; });
        if (it == pNode->arrChildren.end())
            return {};
        pNode = it->get();
    }
    return IndexOf(pNode);
}
