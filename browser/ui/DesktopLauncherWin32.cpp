// The desktop services on Windows: the shell's "open", Windows Media Player and Explorer.
#ifdef _WIN32

#include "browser/ui/DesktopLauncher.h"

#include <QDir>

#include <windows.h>

#include <shellapi.h>

namespace
{

// ShellExecuteW reports success with a value above 32.
bool ShellOpen(const QString& strFile, const QString& strParameters)
{
    const HINSTANCE hResult = ::ShellExecuteW(
        nullptr, L"open", reinterpret_cast<LPCWSTR>(strFile.utf16()),
        strParameters.isEmpty() ? nullptr : reinterpret_cast<LPCWSTR>(strParameters.utf16()),
        nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(hResult) > 32;
}

QString Quoted(const QString& strPath)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(strPath) + QLatin1Char('"');
}

} // namespace

bool CDesktopLauncher::OpenUrl(const QUrl& url)
{
    return ShellOpen(url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile())
                                       : url.toString(QUrl::FullyEncoded),
                     QString());
}

bool CDesktopLauncher::Play(const QString& strPath)
{
    return ShellOpen(QStringLiteral("wmplayer.exe"), Quoted(strPath)) ||
           ShellOpen(Quoted(strPath), QString());
}

void CDesktopLauncher::ShowItem(const QString& strPath, std::function<void()> onFailure)
{
    if (!ShellOpen(QStringLiteral("explorer.exe"), QStringLiteral("/select,") + Quoted(strPath)) &&
        onFailure)
        onFailure();
}

#endif
