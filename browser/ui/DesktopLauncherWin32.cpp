// The desktop services on Windows: the shell's "open", Windows Media Player and Explorer.
#ifdef _WIN32

#include "browser/ui/DesktopLauncher.h"

#include <QDir>

#include <windows.h>

#include <shellapi.h>

namespace
{

// ShellExecuteW's result: success above 32.
INT_PTR ShellExecute(const QString& strFile, const QString& strParameters)
{
    const HINSTANCE hResult = ::ShellExecuteW(
        nullptr, L"open", reinterpret_cast<LPCWSTR>(strFile.utf16()),
        strParameters.isEmpty() ? nullptr : reinterpret_cast<LPCWSTR>(strParameters.utf16()),
        nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(hResult);
}

bool ShellOpen(const QString& strFile, const QString& strParameters)
{
    return ShellExecute(strFile, strParameters) > 32;
}

// The system's text for a failed ShellExecuteW, from its result: the shell's own codes stand
// for system errors, the others are system error codes already. dwLastError only where the
// result tells nothing (0: out of memory or resources).
QString FailureText(INT_PTR nResult, DWORD dwLastError, const QString& strTarget)
{
    DWORD dwError = static_cast<DWORD>(nResult);
    switch (nResult)
    {
    case 0:
        dwError = dwLastError != ERROR_SUCCESS ? dwLastError : ERROR_OUTOFMEMORY;
        break;
    case SE_ERR_NOASSOC:
    case SE_ERR_ASSOCINCOMPLETE:
        dwError = ERROR_NO_ASSOCIATION;
        break;
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY:
        dwError = ERROR_DDE_FAIL;
        break;
    case SE_ERR_DLLNOTFOUND:
        dwError = ERROR_DLL_NOT_FOUND;
        break;
    case SE_ERR_SHARE:
        dwError = ERROR_SHARING_VIOLATION;
        break;
    default:
        break;
    }
    wchar_t* pszText = nullptr;
    const DWORD nLength = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, dwError, 0, reinterpret_cast<LPWSTR>(&pszText), 0, nullptr);
    QString strText = nLength && pszText
                          ? QString::fromWCharArray(pszText, static_cast<qsizetype>(nLength))
                          : QStringLiteral("Error %1.").arg(dwError);
    if (pszText)
        ::LocalFree(pszText);
    // Some texts name the file as their first insert.
    strText.replace(QStringLiteral("%1"), strTarget);
    return strText.trimmed();
}

QString Quoted(const QString& strPath)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(strPath) + QLatin1Char('"');
}

QString ShellTarget(const QUrl& url)
{
    return url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile())
                             : url.toString(QUrl::FullyEncoded);
}

} // namespace

bool DesktopLauncher::OpenWithDefault(const QUrl& url, QString& strReason)
{
    strReason.clear();
    ::SetLastError(ERROR_SUCCESS);
    const QString strTarget = ShellTarget(url);
    const INT_PTR nResult = ShellExecute(strTarget, QString());
    if (nResult > 32)
        return true;
    strReason = FailureText(nResult, ::GetLastError(), strTarget);
    return false;
}

bool CDesktopLauncher::OpenUrl(const QUrl& url)
{
    return ShellOpen(ShellTarget(url), QString());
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
