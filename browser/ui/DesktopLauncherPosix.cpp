// The desktop services on Linux: the default application and the file manager over D-Bus.
#ifndef _WIN32

#include "browser/ui/DesktopLauncher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>

namespace
{

// The freedesktop file manager's service, object path and interface, on which ShowItems is called.
const char kFileManagerService[] = "org.freedesktop.FileManager1";
const char kFileManagerPath[] = "/org/freedesktop/FileManager1";
const char kFileManagerInterface[] = "org.freedesktop.FileManager1";

} // namespace

// Only a missing local file is caught here, with the system's text for ENOENT; otherwise the
// desktop's own answer decides, and its failure gets a fixed text.
bool DesktopLauncher::OpenWithDefault(const QUrl& url, QString& strReason)
{
    strReason.clear();
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        strReason = QString::fromLocal8Bit(std::strerror(ENOENT));
    else if (!QDesktopServices::openUrl(url))
        strReason = QStringLiteral("No application could open the file.");
    // True exactly when no reason was set, so strReason is empty on success.
    return strReason.isEmpty();
}

bool CDesktopLauncher::OpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool CDesktopLauncher::Play(const QString& strPath)
{
    return OpenUrl(QUrl::fromLocalFile(strPath));
}

void CDesktopLauncher::ShowItem(const QString& strPath, std::function<void()> onFailure)
{
    // An empty connection name means the session bus; otherwise a connection opened earlier under
    // that name is looked up.
    const QDBusConnection bus = m_strConnectionName.isEmpty()
                                    ? QDBusConnection::sessionBus()
                                    : QDBusConnection(m_strConnectionName);
    // Without a bus or an application object, which parents the watcher and whose event loop
    // delivers the answer, onFailure runs at once, before this returns.
    if (!bus.isConnected() || !QCoreApplication::instance())
    {
        if (onFailure)
            onFailure();
        return;
    }
    // A method call without a reply handler: nothing here waits, and the answer arrives through
    // the watcher.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kFileManagerService), QString::fromLatin1(kFileManagerPath),
        QString::fromLatin1(kFileManagerInterface), QStringLiteral("ShowItems"));
    // The items as URIs, and no start-up notification id.
    call << QStringList(QUrl::fromLocalFile(strPath).toString(QUrl::FullyEncoded)) << QString();
    // The watcher belongs to the application until the answer came, so none is left at exit.
    auto* pWatcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    // With the watcher as context the lambda goes away with it; onFailure is moved in and runs
    // only when the reply is an error, a timeout included.
    QObject::connect(pWatcher, &QDBusPendingCallWatcher::finished, pWatcher,
                     [onFailure = std::move(onFailure)](QDBusPendingCallWatcher* p)
                     {
                         if (p->isError() && onFailure)
                             onFailure();
                         // Deleted later, not at once, because the watcher is still emitting its
                         // signal.
                         p->deleteLater();
                     });
}

#endif
