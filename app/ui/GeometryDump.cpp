#include "app/ui/GeometryDump.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMenu>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <algorithm>

namespace
{

QString FormatLine(const QString& strName, const char* pszClass, const QRect& rect, bool bEnabled)
{
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\n")
        .arg(strName, QLatin1String(pszClass))
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .arg(bEnabled ? 1 : 0);
}

// The rows of a list or tree that are in view, as "<view>/item:<text of the first column>", so
// that a test can click an item by its text.
QString FormatItems(QAbstractItemView& view, QWidget& window)
{
    QString strText;
    const QAbstractItemModel* pModel = view.model();
    QWidget* pViewport = view.viewport();
    if (!pModel || !pViewport)
        return strText;
    auto* pTree = qobject_cast<QTreeView*>(&view);
    const auto add = [&](const QModelIndex& index)
    {
        const QRect rectItem = view.visualRect(index);
        QRect rect = rectItem.intersected(pViewport->rect());
        if (pTree && rect.width() < 8)
        {
            // A deep folder scrolled out of sight sideways: a click on its row left of its
            // expand button chooses it as well.
            const int nRight = std::min(rectItem.left() - pTree->indentation(), pViewport->width());
            rect =
                QRect(0, rectItem.top(), nRight, rectItem.height()).intersected(pViewport->rect());
        }
        if (rect.isEmpty())
            return;
        strText += FormatLine(view.objectName() + QStringLiteral("/item:") +
                                  index.data(Qt::DisplayRole).toString(),
                              "item", QRect(pViewport->mapTo(&window, rect.topLeft()), rect.size()),
                              view.isEnabled());
    };
    if (auto* pTable = qobject_cast<QTableView*>(&view))
    {
        for (int nRow = std::max(pTable->rowAt(0), 0); nRow < pModel->rowCount(); ++nRow)
        {
            if (pTable->rowViewportPosition(nRow) > pViewport->height())
                break;
            add(pModel->index(nRow, 0));
        }
    }
    else if (pTree)
    {
        for (QModelIndex index = pModel->index(0, 0, pTree->rootIndex()); index.isValid();
             index = pTree->indexBelow(index))
        {
            if (pTree->visualRect(index).top() > pViewport->height())
                break;
            add(index);
        }
    }
    return strText;
}

void Dump(QWidget& window, const QString& strFolder)
{
    if (!window.isVisible())
        return;
    QString strText = QStringLiteral("window\t%1\t%2\t%3\n")
                          .arg(window.windowTitle())
                          .arg(window.width())
                          .arg(window.height());
    if (const auto* pMenu = qobject_cast<const QMenu*>(&window))
    {
        for (QAction* pAction : pMenu->actions())
        {
            if (pAction->isSeparator() || !pAction->isVisible())
                continue;
            // The caption without its shortcut text (after a tab) and mnemonic marks.
            QString strCaption = pAction->text().section(QLatin1Char('\t'), 0, 0);
            strCaption.remove(QLatin1Char('&'));
            strText += FormatLine(QStringLiteral("action:") + strCaption, "QAction",
                                  pMenu->actionGeometry(pAction), pAction->isEnabled());
        }
    }
    for (QWidget* pChild : window.findChildren<QWidget*>())
    {
        if (pChild->objectName().isEmpty() || pChild->window() != &window ||
            !pChild->isVisibleTo(&window))
            continue;
        const QRect rect(pChild->mapTo(&window, QPoint(0, 0)), pChild->size());
        strText += FormatLine(pChild->objectName(), pChild->metaObject()->className(), rect,
                              pChild->isEnabled());
        if (auto* pView = qobject_cast<QAbstractItemView*>(pChild))
            strText += FormatItems(*pView, window);
    }
    // Written whole or not at all: the reader polls for the file.
    QSaveFile file(strFolder + QLatin1Char('/') + QString::number(window.winId()) +
                   QStringLiteral(".txt"));
    if (file.open(QIODevice::WriteOnly))
    {
        file.write(strText.toUtf8());
        file.commit();
    }
}

// Once the window's layout has settled and the program is not busy (its wait cursor shown),
// so that a test that finds the file may give input at once; not at all when the window is
// gone by then.
void ScheduleDump(QWidget* pWindow, const QString& strFolder, int nDelay)
{
    QTimer::singleShot(nDelay, pWindow,
                       [pWindow, strFolder]
                       {
                           if (QApplication::overrideCursor())
                               ScheduleDump(pWindow, strFolder, 50);
                           else
                               Dump(*pWindow, strFolder);
                       });
}

class CGeometryDump : public QObject
{
public:
    CGeometryDump(QString strFolder, QObject* pParent)
        : QObject(pParent), m_strFolder(std::move(strFolder))
    {
    }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        const QEvent::Type type = pEvent->type();
        if ((type == QEvent::Show || type == QEvent::Resize) && pObject->isWidgetType())
        {
            auto* pWidget = static_cast<QWidget*>(pObject);
            if (pWidget->isWindow())
                ScheduleDump(pWidget, m_strFolder, 0);
            // A page of a tab widget brings its controls into view.
            else if (type == QEvent::Show &&
                     qobject_cast<QStackedWidget*>(pWidget->parentWidget()) &&
                     pWidget->window()->isVisible())
                ScheduleDump(pWidget->window(), m_strFolder, 0);
        }
        return false;
    }

private:
    QString m_strFolder;
};

} // namespace

void InstallGeometryDump(QApplication& app)
{
    const QString strFolder = qEnvironmentVariable("TAGWRIGHT_E2E_GEOMETRY");
    if (strFolder.isEmpty() || !QDir().mkpath(strFolder))
        return;
    // The application owns the filter.
    app.installEventFilter(new CGeometryDump(strFolder, &app));
}
