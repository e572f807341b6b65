// The single instance on Windows (to come: the hidden window of the window class).
#ifdef _WIN32

#include "app/ui/SingleInstance.h"

#include "browser/DiagnosticMessages.h"

#include <QLocalServer>

CSingleInstance::CSingleInstance(QObject* pParent) : QObject(pParent) {}

CSingleInstance::~CSingleInstance() = default;

void CSingleInstance::BeginStartup() {}

void CSingleInstance::EndStartup() {}

QString CSingleInstance::GetServerPath()
{
    return QString();
}

CString CSingleInstance::GetHandOverPath()
{
    return CString();
}

BOOL CSingleInstance::IsHandOverFileSafe(const CString& /*strPath*/)
{
    return FALSE;
}

BOOL CSingleInstance::WriteHandOverFile(const std::vector<CString>& /*arrPaths*/)
{
    return FALSE;
}

BOOL CSingleInstance::ReadHandOverList(const CString& /*strPath*/,
                                       std::vector<CString>& /*arrPaths*/)
{
    return FALSE;
}

BOOL CSingleInstance::FindOtherInstance()
{
    return FALSE;
}

BOOL CSingleInstance::SendRequest(BOOL /*bFileOpen*/)
{
    return FALSE;
}

BOOL CSingleInstance::Listen()
{
    return FALSE;
}

void CSingleInstance::OnNewConnection() {}

void CSingleInstance::OnReadyRead(QLocalSocket* /*pSocket*/) {}

void CSingleInstance::ProcessPending(
    const std::function<void(BOOL bFileOpen, CDiagnosticMessages& diag)>& /*handler*/,
    const std::function<void(const CDiagnosticMessages& diag)>& /*show*/)
{
}

#endif
