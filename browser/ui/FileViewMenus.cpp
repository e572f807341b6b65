/*
 * Builds the file list's two context menus, one for the items and one for the column header, as
 * menus whose parent is the view. Each entry keeps its command number as data, is enabled or
 * disabled by asking the view when the menu is built, and hands that number to the view's
 * OnCommand when chosen. The view's command routing therefore decides what runs, and a menu shows
 * the state at the moment it was built, not later.
 */
#include "browser/ui/FileViewMenus.h"

#include "browser/ui/FileView.h"
#include "browser/ui/FileViewCommands.h"
#include "browser/ui/QtString.h"

#include <QMenu>

namespace
{

// The enabled state is read once, here, so it does not change while the menu stays open.
// Connecting with the view as context object drops the connection if the view is destroyed before
// the action fires.
QAction* AddCommand(QMenu& menu, CFileView& view, const QString& strText, UINT nID)
{
    QAction* pAction = menu.addAction(strText);
    pAction->setData(nID);
    pAction->setEnabled(view.IsCommandEnabled(nID));
    QObject::connect(pAction, &QAction::triggered, &view, [&view, nID] { view.OnCommand(nID); });
    return pAction;
}

} // namespace

namespace FileViewMenus
{

std::unique_ptr<QMenu> CreateItemMenu(CFileView& view, const std::vector<CString>& arrPresets)
{
    // The unique_ptr owns the menu even though the view is its Qt parent; deleting a QObject also
    // takes it out of its parent's children.
    auto pMenu = std::make_unique<QMenu>(&view);
    pMenu->setObjectName(QStringLiteral("322"));
    QAction* pEditTag = AddCommand(*pMenu, view, QStringLiteral("&Edit Tag..."), Cmd::ID_EDIT_TAG);
    // Qt shows the default action in bold.
    pMenu->setDefaultAction(pEditTag);
    AddCommand(*pMenu, view, QStringLiteral("Remo&ve Tag..."), Cmd::ID_REMOVE_TAG);
    // The text after the tab only appears in the menu's shortcut column; no shortcut is bound to
    // the action here.
    AddCommand(*pMenu, view, QStringLiteral("Conver&t Case...\tCtrl+Shift+C"),
               Cmd::ID_CONVERT_CASE);
    AddCommand(*pMenu, view, QStringLiteral("Repla&ce...\tCtrl+H"), Cmd::ID_REPLACE);
    AddCommand(*pMenu, view, QStringLiteral("Num&ber Tracks...\tCtrl+Shift+T"),
               Cmd::ID_NUMBER_TRACKS);
    AddCommand(*pMenu, view, QStringLiteral("E&xport...\tCtrl+Shift+E"), Cmd::ID_EXPORT_LIST);
    AddCommand(*pMenu, view, QStringLiteral("&Import...\tCtrl+Shift+M"), Cmd::ID_IMPORT_LIST);
    pMenu->addSeparator();
    AddCommand(*pMenu, view, QStringLiteral("P&lay"), Cmd::ID_PLAY);
    AddCommand(*pMenu, view, QStringLiteral("&Open File Location"), Cmd::ID_OPEN_FILE_LOCATION);
    pMenu->addSeparator();
    AddCommand(*pMenu, view, QStringLiteral("&Auto Rename...\tCtrl+F2"), Cmd::ID_AUTO_RENAME);
    AddCommand(*pMenu, view, QStringLiteral("Tags from File &Name...\tCtrl+Shift+F2"),
               Cmd::ID_TAGS_FROM_NAME);
    // The presets' submenu: one entry per stored preset, its pattern as text.
    QMenu* pPresets = pMenu->addMenu(QStringLiteral("Rename Pre&sets"));
    for (size_t n = 0; n < arrPresets.size(); ++n)
    {
        // Presets get consecutive numbers in their stored order, so preset n maps back to FIRST +
        // n.
        const UINT nID = Cmd::ID_RENAME_PRESET_FIRST + static_cast<UINT>(n);
        // The range FIRST..LAST holds 17 numbers: index 16 gets the last one, and index 17 would
        // be one past it, so presets after the seventeenth are not listed.
        if (nID > Cmd::ID_RENAME_PRESET_LAST)
            break;
        AddCommand(*pPresets, view, ToQString(arrPresets[n]), nID);
    }
    // With no stored presets the submenu has no actions and is shown disabled.
    pPresets->setEnabled(!pPresets->isEmpty());
    pMenu->addSeparator();
    AddCommand(*pMenu, view, QStringLiteral("&Remove from List\tDelete"), Cmd::ID_REMOVE_FROM_LIST);
    AddCommand(*pMenu, view, QStringLiteral("Move &Up\tCtrl+Up"), Cmd::ID_MOVE_UP);
    AddCommand(*pMenu, view, QStringLiteral("Move &Down\tCtrl+Down"), Cmd::ID_MOVE_DOWN);
    pMenu->addSeparator();
    AddCommand(*pMenu, view, QStringLiteral("Rena&me\tF2"), Cmd::ID_RENAME);
    AddCommand(*pMenu, view, QStringLiteral("&Properties"), Cmd::ID_PROPERTIES);
    return pMenu;
}

std::unique_ptr<QMenu> CreateHeaderMenu(CFileView& view)
{
    auto pMenu = std::make_unique<QMenu>(&view);
    pMenu->setObjectName(QStringLiteral("318"));
    AddCommand(*pMenu, view, QStringLiteral("&Size All Columns to Fit"), Cmd::ID_SIZE_ALL_COLUMNS);
    pMenu->addSeparator();
    AddCommand(*pMenu, view, QStringLiteral("C&hoose Columns..."), Cmd::ID_CHOOSE_COLUMNS);
    AddCommand(*pMenu, view, QStringLiteral("&Reset to Default"), Cmd::ID_RESET_COLUMNS);
    return pMenu;
}

} // namespace FileViewMenus
