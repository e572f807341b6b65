#include "app/ui/GeometryDump.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMenu>
#include <QSaveFile>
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
            // Once the window's layout has settled; not at all when it is gone by then.
            if (pWidget->isWindow())
                QTimer::singleShot(0, pWidget, [this, pWidget] { Dump(*pWidget, m_strFolder); });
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
