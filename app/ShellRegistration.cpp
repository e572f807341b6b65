/*
 * Registers the shell context-menu class and the handler key of each hooked type through an
 * IShellRegistry, so the rules here can run against any implementation of it. Class keys are
 * written directly, or on a 32-bit process under WOW64 by starting the bridge program beside the
 * executable. Handler keys go below the file class that a type maps to, and every key text is
 * checked against TEXT_BUFFER before use. Per-type HRESULTs are combined by bitwise OR, so a
 * single failure makes the whole result fail while every type is still attempted.
 * IsContextMenuRegistered only reads back what registration writes.
 */
#include "app/ShellRegistration.h"

#include "base/Path.h"
#include "res/StringTable.h"

using namespace ShellIntegration;
using ShellRegistry::Failed;
using ShellRegistry::HR_INSUFFICIENT_BUFFER;
using ShellRegistry::HR_NOT_FOUND;
using ShellRegistry::HR_OK;

namespace
{

// A key text as the fixed buffer holds it: one that does not fit fails the step.
HRESULT KeyText(const CString& strText, CString& strKey)
{
    // The text must leave room for its terminator: at most TEXT_BUFFER - 1, that is 259,
    // characters.
    if (strText.GetLength() >= ShellRegistry::TEXT_BUFFER)
    {
        strKey.Empty();
        return HR_INSUFFICIENT_BUFFER;
    }
    strKey = strText;
    return HR_OK;
}

// A removal finds its key gone when it was never written or was removed before: what it was
// to achieve holds, so a second disable or an uninstall of a never-used program succeeds.
HRESULT Removed(HRESULT hr)
{
    return hr == HR_NOT_FOUND ? HR_OK : hr;
}

CString ClassKey()
{
    // Yields "CLSID\" followed by CLASS_ID, the key below the classes root that holds the class.
    return FormatString(u"CLSID\\%s", CLASS_ID);
}

} // namespace

CShellRegistration::CShellRegistration(IShellRegistry& registry, BOOL bOtherInstance)
    : m_registry(registry), m_bOtherInstance(bOtherInstance)
{
}

BOOL CShellRegistration::GetProgramFile(const char16_t* pszFile, CString& strPath)
{
    strPath.Empty();
    CString strProgram;
    if (!m_registry.GetProgramPath(strProgram))
        return FALSE;
    // nCut ends at the last separator; with none it stays -1, Left(0) is empty and the file name
    // stands alone.
    int nCut = -1;
    for (int i = 0; i < strProgram.GetLength(); ++i)
    {
        if (Path::IsSeparator(strProgram[i]))
            nCut = i;
    }
    const CString strFile = strProgram.Left(nCut + 1) + pszFile;
    // The path buffer of the platform, terminator included.
    if (strFile.GetLength() >= Path::GetMaxPath())
        return FALSE;
    strPath = strFile;
    return TRUE;
}

CString CShellRegistration::ResolveFileClass(const CString& strType)
{
    // Types not beginning with a full stop, such as "Folder", are already class names and are used
    // as they are.
    if (strType.IsEmpty() || strType[0] != u'.')
        return strType;
    CString strClass;
    // A missing or empty default value keeps the extension itself as the key below which the
    // handler goes.
    if (Failed(m_registry.GetClassesRootDefault(strType, strClass)) || strClass.IsEmpty())
        return strType;
    return strClass;
}

HRESULT CShellRegistration::HandlerKey(const CString& strType, CString& strKey)
{
    // The result is the resolved class, then shellex\ContextMenuHandlers\, then CLASS_ID, and
    // fails when it is too long for the buffer.
    return KeyText(
        FormatString(u"%s\\shellex\\ContextMenuHandlers\\%s", ResolveFileClass(strType), CLASS_ID),
        strKey);
}

HRESULT CShellRegistration::AddHandler(const CString& strType)
{
    CString strKey;
    const HRESULT hr = HandlerKey(strType, strKey);
    if (Failed(hr))
        return hr;
    // A null value name sets the key's default value to HANDLER_VALUE.
    return m_registry.SetClassesRootValue(strKey, nullptr, HANDLER_VALUE);
}

HRESULT CShellRegistration::DeleteHandler(const CString& strType)
{
    CString strKey;
    const HRESULT hr = HandlerKey(strType, strKey);
    if (Failed(hr))
        return hr;
    return Removed(m_registry.DeleteKeyTree(ERegistryRoot::ClassesRoot, strKey));
}

BOOL CShellRegistration::RegisterContextMenuServer(BOOL bAddHandlers)
{
    CString strLibrary;
    // Without the library path nothing at all is written.
    if (!GetProgramFile(LIBRARY_FILE, strLibrary))
        return FALSE;

    if (m_registry.IsWow64())
    {
        // The 64-bit Explorer reads the 64-bit view, which a 32-bit program does not write.
        CString strBridge;
        // When the bridge is not found, no class keys are written and the handler loop below still
        // runs.
        if (GetProgramFile(BRIDGE_FILE, strBridge))
            m_registry.StartProgram(strBridge, FormatString(u"-RegInprocServer \"%s\" %s \"%s\" %s",
                                                            strLibrary, CLASS_ID, CLASS_DESCRIPTION,
                                                            THREADING_MODEL));
    }
    else
    {
        CString strClassKey;
        CString strServerKey;
        if (Failed(KeyText(ClassKey(), strClassKey)) ||
            Failed(KeyText(ClassKey() + u"\\InprocServer32", strServerKey)))
            return FALSE;
        // The three values are written in order, and the first failure stops the rest.
        if (Failed(m_registry.SetClassesRootValue(strClassKey, nullptr, CLASS_DESCRIPTION)) ||
            Failed(m_registry.SetClassesRootValue(strServerKey, nullptr, strLibrary.GetString())) ||
            Failed(
                m_registry.SetClassesRootValue(strServerKey, u"ThreadingModel", THREADING_MODEL)))
            return FALSE;
    }

    // Every type is attempted; one failure makes the whole result a failure.
    HRESULT hrAll = HR_OK;
    // Failed tests the sign bit, and OR keeps it once any step is negative, so hrAll reports
    // failure if any type failed.
    for (const char16_t* pszType : HOOKED_TYPES)
        hrAll |= bAddHandlers ? AddHandler(pszType) : DeleteHandler(pszType);
    return Failed(hrAll) ? FALSE : TRUE;
}

BOOL CShellRegistration::IsContextMenuRegistered()
{
    CString strLibrary;
    // The class counts as registered only when its InprocServer32 default value names a library.
    if (Failed(m_registry.GetClassesRootDefault(ClassKey() + u"\\InprocServer32", strLibrary)) ||
        strLibrary.IsEmpty())
        return FALSE;
    for (const char16_t* pszType : HOOKED_TYPES)
    {
        CString strKey;
        CString strHandler;
        // Each hooked type must carry exactly HANDLER_VALUE; the first one that does not ends the
        // check with FALSE.
        if (Failed(HandlerKey(pszType, strKey)) ||
            Failed(m_registry.GetClassesRootDefault(strKey, strHandler)) ||
            strHandler != HANDLER_VALUE)
            return FALSE;
    }
    return TRUE;
}

BOOL CShellRegistration::UnregisterContextMenuServer()
{
    // Nothing is removed while another instance runs.
    if (m_bOtherInstance)
    {
        m_registry.ShowMessage(Res::LoadResourceString(Res::IDS_ALREADY_RUNNING));
        return FALSE;
    }

    HRESULT hrAll = HR_OK;
    if (m_registry.IsWow64())
    {
        CString strBridge;
        if (GetProgramFile(BRIDGE_FILE, strBridge))
            m_registry.StartProgram(strBridge, FormatString(u"-UnregInprocServer %s", CLASS_ID));
        else
            hrAll |= ShellRegistry::HR_FAIL;
    }
    else
    {
        hrAll |= Removed(m_registry.DeleteKeyTree(ERegistryRoot::ClassesRoot, ClassKey()));
    }
    for (const char16_t* pszType : HOOKED_TYPES)
        hrAll |= DeleteHandler(pszType);
    // The settings key below the current user goes too, with all its subkeys; an absent one counts
    // as removed.
    hrAll |= Removed(m_registry.DeleteKeyTree(ERegistryRoot::CurrentUser, SETTINGS_KEY));
    return Failed(hrAll) ? FALSE : TRUE;
}
