// The Integration page's system side on Windows: the registered context menu, and the elevated
// start of the registration run.
#ifdef _WIN32

#include "app/ui/OptionsIntegrationPage.h"

#include "app/RegistrationRun.h"

#include <QDir>

#include <windows.h>

#include <shellapi.h>

namespace
{

// One parameter as the program's command line splits it again: quoted when it holds blanks,
// with the quotes and the backslashes before them escaped.
QString QuotedParameter(const QString& strArg)
{
    if (!strArg.isEmpty() && !strArg.contains(u' ') && !strArg.contains(u'\t') &&
        !strArg.contains(u'"'))
        return strArg;
    QString strResult = QStringLiteral("\"");
    qsizetype nBackslashes = 0;
    for (const QChar ch : strArg)
    {
        if (ch == u'\\')
        {
            ++nBackslashes;
            continue;
        }
        strResult += QString(ch == u'"' ? nBackslashes * 2 + 1 : nBackslashes, u'\\');
        strResult += ch;
        nBackslashes = 0;
    }
    strResult += QString(nBackslashes * 2, u'\\');
    strResult += u'"';
    return strResult;
}

} // namespace

COptionsIntegrationPage::StateQuery COptionsIntegrationPage::GetDesktopStateQuery()
{
    return [] { return RegistrationRun::IsContextMenuRegistered() != FALSE; };
}

bool COptionsIntegrationPage::StartDetached(const QString& strProgram, const QStringList& args)
{
    if (strProgram.isEmpty())
        return false;
    QStringList arrQuoted;
    for (const QString& strArg : args)
        arrQuoted << QuotedParameter(strArg);
    const QString strProgramPath = QDir::toNativeSeparators(strProgram);
    const QString strParameters = arrQuoted.join(u' ');
    // A declined elevation prompt is a failed start too.
    const HINSTANCE hResult = ::ShellExecuteW(
        nullptr, L"runas", reinterpret_cast<LPCWSTR>(strProgramPath.utf16()),
        strParameters.isEmpty() ? nullptr : reinterpret_cast<LPCWSTR>(strParameters.utf16()),
        nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(hResult) > 32;
}

QString COptionsIntegrationPage::GetProgramPath()
{
    wchar_t szPath[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    // A path cut to the buffer would name another program.
    if (n == 0 || n >= MAX_PATH)
        return QString();
    return QString::fromWCharArray(szPath, static_cast<qsizetype>(n));
}

#endif
