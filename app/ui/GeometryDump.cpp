#include "app/ui/GeometryDump.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMenu>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTimer>
#include <QWidget>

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
            QString strCaption = pAction->text();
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
