// The Integration page's system side on Linux: the user's desktop integration and a plain
// detached start (the integration is per user, so no elevation is needed).
#ifndef _WIN32

#include "app/ui/OptionsIntegrationPage.h"

#include "app/DesktopIntegration.h"

#include <QCoreApplication>
#include <QProcess>

COptionsIntegrationPage::StateQuery COptionsIntegrationPage::GetDesktopStateQuery()
{
    return [] { return CDesktopIntegration().IsContextMenuOffered() != FALSE; };
}

bool COptionsIntegrationPage::StartDetached(const QString& strProgram, const QStringList& args)
{
    if (strProgram.isEmpty())
        return false;
    return QProcess::startDetached(strProgram, args);
}

QString COptionsIntegrationPage::GetProgramPath()
{
    return QCoreApplication::applicationFilePath();
}

#endif
