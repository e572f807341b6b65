// Acts as Explorer does when the user picks "Tagwright" from a file's context menu: loads
// Menuhook.dll from this program's own folder (where the build puts the real Tagwright.exe
// too), hands it the selection given on the command line as a drop, asks for its menu item
// and invokes it by its verb. Exit status 0 when the library accepted each step; the program it
// starts is left running.
#include "HDropDataObject.h"

#include "menuhook/MenuhookGuids.h"

#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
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

int Invoke(HMODULE hModule, const std::vector<std::wstring>& paths)
{
    auto pfnGetClassObject = reinterpret_cast<GetClassObjectFn>(
        reinterpret_cast<void (*)()>(::GetProcAddress(hModule, "DllGetClassObject")));
    if (!pfnGetClassObject)
        return Fail("DllGetClassObject", E_NOINTERFACE);
    IClassFactory* pFactory = nullptr;
    HRESULT hr = pfnGetClassObject(CLSID_FileContextMenuExt, IID_IClassFactory,
                                   reinterpret_cast<void**>(&pFactory));
    if (FAILED(hr))
        return Fail("DllGetClassObject", hr);
    IContextMenu* pMenu = nullptr;
    hr = pFactory->CreateInstance(nullptr, IID_IContextMenu, reinterpret_cast<void**>(&pMenu));
    pFactory->Release();
    if (FAILED(hr))
        return Fail("CreateInstance", hr);

    int nResult = 0;
    IShellExtInit* pInit = nullptr;
    hr = pMenu->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&pInit));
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
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: MenuhookInvoker <path>...\n");
        return 2;
    }
    const std::vector<std::wstring> paths(argv + 1, argv + argc);
    // Explorer's threads are apartments; ShellExecuteW expects one too.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int nResult = 1;
    const HMODULE hModule = ::LoadLibraryW((OwnFolder() + L"\\Menuhook.dll").c_str());
    if (!hModule)
        std::fprintf(stderr, "cannot load Menuhook.dll: %lu\n", ::GetLastError());
    else
    {
        nResult = Invoke(hModule, paths);
        ::FreeLibrary(hModule);
    }
    ::CoUninitialize();
    return nResult;
}
