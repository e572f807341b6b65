// Acts as Explorer does when the user picks "Tagwright" from a file's context menu: loads
// Menuhook.dll, hands it the selection given on the command line as a drop, asks for its menu
// item and invokes it by its verb. Exit status 0 when the library accepted each step; the program
// it starts is left running.
//
//   MenuhookInvoker PATH...                 the library of this program's own folder (where the
//                                           build puts the real Tagwright.exe too)
//   MenuhookInvoker --registered PATH...    the handler the registry names for the first path's
//                                           file class (or "Folder"), created through COM from
//                                           the library the registration points to; the
//                                           library's path is printed
#include "HDropDataObject.h"

#include "menuhook/MenuhookGuids.h"

#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace
{

using GetClassObjectFn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

int Fail(const char* pszStep, HRESULT hr)
{
    std::fprintf(stderr, "%s failed: 0x%08lx\n", pszStep, static_cast<unsigned long>(hr));
    return 1;
}

std::wstring OwnFolder()
{
    wchar_t sz[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, sz, MAX_PATH);
    const std::wstring str(sz, n);
    return str.substr(0, str.rfind(L'\\'));
}

// The default value of a key below HKEY_CLASSES_ROOT; empty when there is none.
std::wstring ClassesRootDefault(const std::wstring& strKey)
{
    wchar_t sz[MAX_PATH] = {};
    LONG cb = sizeof(sz);
    if (::RegQueryValueW(HKEY_CLASSES_ROOT, strKey.c_str(), sz, &cb) != ERROR_SUCCESS)
        return std::wstring();
    return sz;
}

// Explorer's lookup: the file class the extension names (else the extension itself), or
// "Folder", and below it the handler whose key or default value is a class id with our
// handler's name as the key's default value.
bool FindRegisteredHandler(const std::wstring& strPath, CLSID& clsid)
{
    std::wstring strType = L"Folder";
    const DWORD dwAttributes = ::GetFileAttributesW(strPath.c_str());
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY))
    {
        const size_t nDot = strPath.rfind(L'.');
        strType = nDot == std::wstring::npos ? std::wstring() : strPath.substr(nDot);
        const std::wstring strClass = ClassesRootDefault(strType);
        if (!strClass.empty())
            strType = strClass;
    }
    const std::wstring strHandlers = strType + L"\\shellex\\ContextMenuHandlers";
    HKEY hKey = nullptr;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, strHandlers.c_str(), 0, KEY_READ, &hKey) !=
        ERROR_SUCCESS)
        return false;
    bool bFound = false;
    wchar_t szName[MAX_PATH];
    for (DWORD i = 0; !bFound && ::RegEnumKeyW(hKey, i, szName, MAX_PATH) == ERROR_SUCCESS; ++i)
    {
        const std::wstring strValue = ClassesRootDefault(strHandlers + L"\\" + szName);
        std::wstring strId = szName;
        if (strId.empty() || strId[0] != L'{')
            strId = strValue;
        else if (strValue != L"Tagwright.FileContextMenuExt")
            continue;
        bFound = SUCCEEDED(::CLSIDFromString(strId.c_str(), &clsid));
    }
    ::RegCloseKey(hKey);
    return bFound;
}

IContextMenu* CreateFromLibrary(HMODULE hModule)
{
    auto pfnGetClassObject = reinterpret_cast<GetClassObjectFn>(
        reinterpret_cast<void (*)()>(::GetProcAddress(hModule, "DllGetClassObject")));
    if (!pfnGetClassObject)
    {
        Fail("DllGetClassObject", E_NOINTERFACE);
        return nullptr;
    }
    IClassFactory* pFactory = nullptr;
    HRESULT hr = pfnGetClassObject(CLSID_FileContextMenuExt, IID_IClassFactory,
                                   reinterpret_cast<void**>(&pFactory));
    if (FAILED(hr))
    {
        Fail("DllGetClassObject", hr);
        return nullptr;
    }
    IContextMenu* pMenu = nullptr;
    hr = pFactory->CreateInstance(nullptr, IID_IContextMenu, reinterpret_cast<void**>(&pMenu));
    pFactory->Release();
    if (FAILED(hr))
        Fail("CreateInstance", hr);
    return SUCCEEDED(hr) ? pMenu : nullptr;
}

IContextMenu* CreateRegistered(const std::wstring& strFirstPath)
{
    CLSID clsid = {};
    if (!FindRegisteredHandler(strFirstPath, clsid))
    {
        Fail("finding the registered handler", REGDB_E_CLASSNOTREG);
        return nullptr;
    }
    IContextMenu* pMenu = nullptr;
    const HRESULT hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IContextMenu,
                                          reinterpret_cast<void**>(&pMenu));
    if (FAILED(hr))
    {
        Fail("CoCreateInstance", hr);
        return nullptr;
    }
    wchar_t szLibrary[MAX_PATH] = {};
    if (const HMODULE hLoaded = ::GetModuleHandleW(L"Menuhook.dll"))
        ::GetModuleFileNameW(hLoaded, szLibrary, MAX_PATH);
    std::wprintf(L"library: %ls\n", szLibrary);
    std::fflush(stdout);
    return pMenu;
}

int Invoke(IContextMenu* pMenu, const std::vector<std::wstring>& paths)
{
    int nResult = 0;
    IShellExtInit* pInit = nullptr;
    HRESULT hr = pMenu->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&pInit));
    if (FAILED(hr))
        nResult = Fail("QueryInterface(IShellExtInit)", hr);
    if (nResult == 0)
    {
        CHDropDataObject* pData = new CHDropDataObject(paths);
        hr = pInit->Initialize(nullptr, pData, nullptr);
        pData->Release();
        pInit->Release();
        if (FAILED(hr))
            nResult = Fail("Initialize", hr);
    }
    const HMENU hMenu = ::CreatePopupMenu();
    if (nResult == 0)
    {
        // Explorer's first free command identifier; the item takes one.
        hr = pMenu->QueryContextMenu(hMenu, 0, 1, 0x7FFF, CMF_NORMAL);
        if (FAILED(hr) || HRESULT_CODE(hr) != 1 || ::GetMenuItemCount(hMenu) < 1)
            nResult = Fail("QueryContextMenu", hr);
    }
    if (nResult == 0)
    {
        CMINVOKECOMMANDINFO info = {};
        info.cbSize = sizeof(info);
        info.lpVerb = "OpenWithTagwright";
        info.nShow = SW_SHOWNORMAL;
        hr = pMenu->InvokeCommand(&info);
        if (FAILED(hr))
            nResult = Fail("InvokeCommand", hr);
    }
    ::DestroyMenu(hMenu);
    pMenu->Release();
    return nResult;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const bool bRegistered = argc > 1 && std::wstring(argv[1]) == L"--registered";
    const int nFirst = bRegistered ? 2 : 1;
    if (argc <= nFirst)
    {
        std::fprintf(stderr, "usage: MenuhookInvoker [--registered] <path>...\n");
        return 2;
    }
    const std::vector<std::wstring> paths(argv + nFirst, argv + argc);
    // Explorer's threads are apartments; ShellExecuteW expects one too.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int nResult = 1;
    if (bRegistered)
    {
        if (IContextMenu* pMenu = CreateRegistered(paths[0]))
            nResult = Invoke(pMenu, paths);
    }
    else if (const HMODULE hModule = ::LoadLibraryW((OwnFolder() + L"\\Menuhook.dll").c_str()))
    {
        if (IContextMenu* pMenu = CreateFromLibrary(hModule))
            nResult = Invoke(pMenu, paths);
        ::FreeLibrary(hModule);
    }
    else
        std::fprintf(stderr, "cannot load Menuhook.dll: %lu\n", ::GetLastError());
    ::CoUninitialize();
    return nResult;
}
