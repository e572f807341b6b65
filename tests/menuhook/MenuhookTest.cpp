// Menuhook.dll as Explorer uses it: loaded from its folder (and through the registry), asked
// for its class, handed the selection, asked for its menu item and its texts, and invoked,
// with a stand-in Tagwright.exe beside it that records how it was started.
#include "HDropDataObject.h"
#include "MenuhookLibrary.h"
#include "StandInRecord.h"

#include "app/MessageBoxWatch.h"
#include "app/ShellRegistration.h"
#include "app/Win32ShellRegistry.h"
#include "fixtures/FileBytes.h"
#include "fixtures/TempDir.h"
#include "menuhook/MenuhookGuids.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Explorer's threads are apartments; ShellExecuteW expects one too.
class CComEnvironment : public ::testing::Environment
{
public:
    // Registered once through AddGlobalTestEnvironment during static initialization, so the main
    // thread enters a single-threaded apartment before the first test and leaves it after the
    // last; gtest owns and deletes the environment.
    void SetUp() override { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override { ::CoUninitialize(); }
};

// The pointer is kept only so the registration runs as part of static initialization.
const ::testing::Environment* const s_pComEnvironment =
    ::testing::AddGlobalTestEnvironment(new CComEnvironment);

// Copies each element of str() into a wchar_t one by one, with no conversion, to give the Win32
// and COM calls a wide path.
std::wstring Wide(const CString& str)
{
    return std::wstring(str.str().begin(), str.str().end());
}

// The extension under both of its interfaces, released at the end.
struct tagEXTENSION
{
    IContextMenu* pMenu = nullptr;
    IShellExtInit* pInit = nullptr;

    // Releases the IShellExtInit reference before the IContextMenu one; either pointer may still
    // be null when Create stopped at a failed assertion, so each is checked.
    ~tagEXTENSION()
    {
        if (pInit)
            pInit->Release();
        if (pMenu)
            pMenu->Release();
    }
};

class MenuhookTest : public ::testing::Test
{
protected:
    MenuhookTest() : m_folder(Wide(m_dir.StrPath())), m_library(m_folder, true) {}

    // A failed load stops each test here, before any call through the exports.
    void SetUp() override { ASSERT_TRUE(m_library.IsLoaded()); }
    // Every object released: the library may go.
    void TearDown() override { EXPECT_EQ(m_library.CanUnloadNow(), S_OK); }

    // Both pointers come from one object made by the library's class factory; a failed ASSERT here
    // returns from this helper only.
    void Create(tagEXTENSION& ext)
    {
        ASSERT_EQ(m_library.CreateInstance(IID_IContextMenu, reinterpret_cast<void**>(&ext.pMenu)),
                  S_OK);
        ASSERT_EQ(
            ext.pMenu->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&ext.pInit)),
            S_OK);
    }

    // Initialize with a drop of these paths.
    HRESULT Select(tagEXTENSION& ext, const std::vector<std::wstring>& paths)
    {
        // The test's reference is dropped as soon as Initialize returns, so whatever the extension
        // needs from the drop has to be taken or held during that call.
        CHDropDataObject* pData = new CHDropDataObject(paths);
        const HRESULT hr = ext.pInit->Initialize(nullptr, pData, nullptr);
        pData->Release();
        return hr;
    }

    std::wstring File(const char* pszName)
    {
        // Writes the file on disk, then returns its path widened, as the drop hands it to the
        // extension.
        Fixtures::WriteFileBytes(m_dir.PathOf(pszName), Fixtures::BytesOf("audio"));
        return Wide(m_dir.StrPathOf(pszName));
    }

    Fixtures::CTempDir m_dir;
    std::wstring m_folder;
    CMenuhookLibrary m_library;
};

HRESULT InvokeByVerb(IContextMenu* pMenu, const char* pszVerb)
{
    // cbSize set to the base record's size tells the extension that no extended fields follow.
    CMINVOKECOMMANDINFO info = {};
    info.cbSize = sizeof(info);
    info.lpVerb = pszVerb;
    info.nShow = SW_SHOWNORMAL;
    return pMenu->InvokeCommand(&info);
}

HRESULT InvokeByOffset(IContextMenu* pMenu, UINT nOffset)
{
    CMINVOKECOMMANDINFO info = {};
    info.cbSize = sizeof(info);
    // MAKEINTRESOURCEA keeps the offset in the low word with a zero high word, which InvokeCommand
    // reads as a command offset and not as a verb string; offset 0 names the first command the
    // extension added.
    info.lpVerb = MAKEINTRESOURCEA(nOffset);
    info.nShow = SW_SHOWNORMAL;
    return pMenu->InvokeCommand(&info);
}

// The extended record as a Unicode caller fills it.
HRESULT InvokeWide(IContextMenu* pMenu, const wchar_t* pszVerbW, const char* pszVerbA)
{
    // The extended record's size together with CMIC_MASK_UNICODE lets the extension read lpVerbW;
    // lpVerb is still filled, so tests can make the two verbs disagree.
    CMINVOKECOMMANDINFOEX info = {};
    info.cbSize = sizeof(info);
    info.fMask = CMIC_MASK_UNICODE;
    info.lpVerb = pszVerbA;
    info.lpVerbW = pszVerbW;
    info.nShow = SW_SHOWNORMAL;
    return pMenu->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&info));
}

// Width, height and bits per pixel of a bitmap resource as stored.
struct tagBITMAPFACTS
{
    LONG nWidth = 0;
    LONG nHeight = 0;
    WORD nBits = 0;
};

tagBITMAPFACTS BitmapResource(HMODULE hModule, int nId)
{
    tagBITMAPFACTS facts;
    // MAKEINTRESOURCEW(2) is the standard bitmap resource type; a missing resource leaves all
    // three facts at zero.
    const HRSRC hResource = ::FindResourceW(hModule, MAKEINTRESOURCEW(nId), MAKEINTRESOURCEW(2));
    if (!hResource)
        return facts;
    // A bitmap resource is stored without a file header, so its data begins with the
    // BITMAPINFOHEADER read here.
    const auto* pHeader =
        static_cast<const BITMAPINFOHEADER*>(::LockResource(::LoadResource(hModule, hResource)));
    if (pHeader)
        facts = {pHeader->biWidth, pHeader->biHeight, pHeader->biBitCount};
    return facts;
}

} // namespace

TEST_F(MenuhookTest, ExportsOnlyItsTwoFunctionsAndCarriesBothBitmaps)
{
    // Registration is done by the program's own routine, as MenuhookRegistryTest shows, and
    // neither name may appear in the export table.
    EXPECT_EQ(::GetProcAddress(m_library.GetModule(), "DllRegisterServer"), nullptr);
    EXPECT_EQ(::GetProcAddress(m_library.GetModule(), "DllMain"), nullptr);
    // Resource 101 must be 13 x 13 at 8 bits, and 102 must be 16 x 16 at 32 bits, the size the
    // menu item's bitmap has once QueryContextMenu has run.
    const tagBITMAPFACTS small = BitmapResource(m_library.GetModule(), 101);
    EXPECT_EQ(small.nWidth, 13);
    EXPECT_EQ(small.nHeight, 13);
    EXPECT_EQ(small.nBits, 8);
    const tagBITMAPFACTS large = BitmapResource(m_library.GetModule(), 102);
    EXPECT_EQ(large.nWidth, 16);
    EXPECT_EQ(large.nHeight, 16);
    EXPECT_EQ(large.nBits, 32);
}

TEST_F(MenuhookTest, GivesAFactoryForItsClassOnly)
{
    // Any class identifier other than CLSID_FileContextMenuExt.
    const CLSID other = {
        0x5A6DE7BD, 0x86AE, 0x47C7, {0xB8, 0x86, 0x19, 0x2E, 0x50, 0x5D, 0x51, 0xFC}};
    // Seeded with a non-null value to prove that a refused request clears the out pointer.
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(m_library.GetClassObject(other, IID_IClassFactory, &pv), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(pv, nullptr);
    // A refused request holds nothing, so the library may still unload.
    EXPECT_EQ(m_library.CanUnloadNow(), S_OK);

    IClassFactory* pFactory = nullptr;
    ASSERT_EQ(m_library.GetClassObject(CLSID_FileContextMenuExt, IID_IClassFactory,
                                       reinterpret_cast<void**>(&pFactory)),
              S_OK);
    // A live factory counts against unloading, so the result is S_FALSE until the factory is
    // released.
    EXPECT_EQ(m_library.CanUnloadNow(), S_FALSE);
    IUnknown* pUnknown = nullptr;
    ASSERT_EQ(pFactory->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pUnknown)), S_OK);
    EXPECT_EQ(pUnknown, static_cast<IUnknown*>(pFactory));
    // QueryInterface added one reference to the same object, so the two Releases count down from 2
    // to 1 and then to 0, after which unloading is allowed again.
    EXPECT_EQ(pUnknown->Release(), 1u);
    EXPECT_EQ(pFactory->Release(), 0u);
    EXPECT_EQ(m_library.CanUnloadNow(), S_OK);

    // A factory asked for an interface it lacks is not kept.
    EXPECT_EQ(m_library.GetClassObject(CLSID_FileContextMenuExt, IID_IContextMenu, &pv),
              E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
}

TEST_F(MenuhookTest, FactoryMakesExtensionsWithoutAggregationAndLocksTheLibrary)
{
    IClassFactory* pFactory = nullptr;
    ASSERT_EQ(m_library.GetClassObject(CLSID_FileContextMenuExt, IID_IClassFactory,
                                       reinterpret_cast<void**>(&pFactory)),
              S_OK);
    void* pv = reinterpret_cast<void*>(1);
    // Any outer unknown asks for aggregation, which the factory refuses while clearing pv.
    EXPECT_EQ(
        pFactory->CreateInstance(reinterpret_cast<IUnknown*>(pFactory), IID_IContextMenu, &pv),
        CLASS_E_NOAGGREGATION);
    EXPECT_EQ(pv, nullptr);
    // The factory makes only extension objects, and those do not expose IClassFactory.
    EXPECT_EQ(pFactory->CreateInstance(nullptr, IID_IClassFactory, &pv), E_NOINTERFACE);

    IContextMenu* pMenu = nullptr;
    ASSERT_EQ(pFactory->CreateInstance(nullptr, IID_IContextMenu, reinterpret_cast<void**>(&pMenu)),
              S_OK);
    IShellExtInit* pInit = nullptr;
    ASSERT_EQ(pMenu->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&pInit)), S_OK);
    IUnknown* pFromMenu = nullptr;
    IUnknown* pFromInit = nullptr;
    pMenu->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pFromMenu));
    pInit->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pFromInit));
    EXPECT_NE(pFromMenu, nullptr);
    EXPECT_EQ(pFromMenu, pFromInit); // one identity
    EXPECT_EQ(pMenu->QueryInterface(IID_IClassFactory, &pv), E_NOINTERFACE);
    pFromMenu->Release();
    pFromInit->Release();
    pInit->Release();
    // The references from both QueryInterface calls and pInit are already released, so this
    // Release takes the object to zero.
    EXPECT_EQ(pMenu->Release(), 0u);

    // A lock outlives the factory.
    EXPECT_EQ(pFactory->LockServer(TRUE), S_OK);
    // The factory itself reaches zero, yet the lock still keeps the library from unloading.
    EXPECT_EQ(pFactory->Release(), 0u);
    EXPECT_EQ(m_library.CanUnloadNow(), S_FALSE);
    ASSERT_EQ(m_library.GetClassObject(CLSID_FileContextMenuExt, IID_IClassFactory,
                                       reinterpret_cast<void**>(&pFactory)),
              S_OK);
    EXPECT_EQ(pFactory->LockServer(FALSE), S_OK);
    EXPECT_EQ(m_library.CanUnloadNow(), S_FALSE); // the factory itself
    pFactory->Release();
    // With the lock removed and the second factory released, nothing holds the library.
    EXPECT_EQ(m_library.CanUnloadNow(), S_OK);
}

TEST_F(MenuhookTest, InitializeWantsADropOfFiles)
{
    tagEXTENSION ext;
    Create(ext);
    // A null data object is rejected before anything is read.
    EXPECT_EQ(ext.pInit->Initialize(nullptr, nullptr, nullptr), E_INVALIDARG);
    // A data object without CF_HDROP.
    CHDropDataObject* pData = new CHDropDataObject({L"C:\\a.mp3"}, false);
    // The data object is asked once for CF_HDROP, and its failure comes back as E_FAIL.
    EXPECT_EQ(ext.pInit->Initialize(nullptr, pData, nullptr), E_FAIL);
    EXPECT_EQ(pData->GetDataCalls(), 1);
    pData->Release();

    // Taken once per Initialize.
    pData = new CHDropDataObject({L"C:\\a.mp3"});
    EXPECT_EQ(ext.pInit->Initialize(nullptr, pData, nullptr), S_OK);
    // GetDataCalls counts calls on this object only, since each Initialize here gets a fresh data
    // object.
    EXPECT_EQ(pData->GetDataCalls(), 1);
    pData->Release();
}

TEST_F(MenuhookTest, QueryContextMenuAddsTheItemAndASeparator)
{
    tagEXTENSION ext;
    Create(ext);
    const HMENU hMenu = ::CreatePopupMenu();
    ASSERT_NE(hMenu, nullptr);
    // With CMF_DEFAULTONLY the extension adds nothing and reports zero command identifiers used.
    EXPECT_EQ(ext.pMenu->QueryContextMenu(hMenu, 0, 100, 200, CMF_DEFAULTONLY), 0);
    EXPECT_EQ(::GetMenuItemCount(hMenu), 0);

    ::AppendMenuW(hMenu, MF_STRING, 1, L"&Open");
    ::AppendMenuW(hMenu, MF_STRING, 2, L"&Properties");
    // The item goes in at position 1 with first identifier 100. The code of the returned HRESULT
    // is 1, meaning one identifier is used, and the menu grows from 2 to 4 items.
    EXPECT_EQ(ext.pMenu->QueryContextMenu(hMenu, 1, 100, 200, CMF_NORMAL), MAKE_HRESULT(0, 0, 1));
    ASSERT_EQ(::GetMenuItemCount(hMenu), 4);

    wchar_t szText[64] = {};
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_STRING | MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_BITMAP;
    item.dwTypeData = szText;
    item.cch = 64;
    // Position 1 is the new item, right after &Open.
    ASSERT_TRUE(::GetMenuItemInfoW(hMenu, 1, TRUE, &item));
    EXPECT_EQ(std::wstring(szText), L"Tag&wright");
    // The item takes idCmdFirst itself, which is command offset 0.
    EXPECT_EQ(item.wID, 100u);
    EXPECT_EQ(item.fType & MFT_SEPARATOR, 0u);
    EXPECT_EQ(item.fState & (MFS_DISABLED | MFS_GRAYED), 0u);
    // From Windows Vista on the picture is the item's bitmap: 16 x 16 at 32 bits.
    ASSERT_NE(item.hbmpItem, nullptr);
    BITMAP bitmap = {};
    ASSERT_EQ(::GetObjectW(item.hbmpItem, sizeof(bitmap), &bitmap),
              static_cast<int>(sizeof(bitmap)));
    EXPECT_EQ(bitmap.bmWidth, 16);
    EXPECT_EQ(bitmap.bmHeight, 16);
    EXPECT_EQ(bitmap.bmBitsPixel, 32);

    item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_FTYPE;
    // Position 2 is the separator added after the item, and &Properties, with identifier 2, has
    // moved from position 1 to position 3.
    ASSERT_TRUE(::GetMenuItemInfoW(hMenu, 2, TRUE, &item));
    EXPECT_NE(item.fType & MFT_SEPARATOR, 0u);
    EXPECT_EQ(::GetMenuItemID(hMenu, 3), 2u);
    ::DestroyMenu(hMenu);
}

TEST_F(MenuhookTest, CommandStringsOfEveryTypeInBoundedBuffers)
{
    tagEXTENSION ext;
    Create(ext);
    char sz[64] = {};
    wchar_t wsz[64] = {};
    // Only command offset 0 exists; offset 1 is refused.
    EXPECT_EQ(ext.pMenu->GetCommandString(1, GCS_VERBA, nullptr, sz, 64), E_INVALIDARG);
    EXPECT_EQ(ext.pMenu->GetCommandString(0, GCS_VERBA, nullptr, sz, 64), S_OK);
    EXPECT_STREQ(sz, "openwithtagwright");
    EXPECT_EQ(ext.pMenu->GetCommandString(0, GCS_HELPTEXTA, nullptr, sz, 64), S_OK);
    EXPECT_STREQ(sz, "Open selected files with Tagwright");
    // For the W types the LPSTR buffer is really wide, and cch counts wide characters, 64 here.
    EXPECT_EQ(ext.pMenu->GetCommandString(0, GCS_VERBW, nullptr, reinterpret_cast<LPSTR>(wsz), 64),
              S_OK);
    EXPECT_EQ(std::wstring(wsz), L"openwithtagwright");
    EXPECT_EQ(
        ext.pMenu->GetCommandString(0, GCS_HELPTEXTW, nullptr, reinterpret_cast<LPSTR>(wsz), 64),
        S_OK);
    EXPECT_EQ(std::wstring(wsz), L"Open selected files with Tagwright");

    // Five characters: four and the terminator, and the result says it was cut.
    EXPECT_EQ(
        ext.pMenu->GetCommandString(0, GCS_HELPTEXTW, nullptr, reinterpret_cast<LPSTR>(wsz), 5),
        static_cast<HRESULT>(0x8007007A));
    EXPECT_EQ(std::wstring(wsz), L"Open");
    EXPECT_EQ(ext.pMenu->GetCommandString(0, GCS_HELPTEXTA, nullptr, sz, 5),
              static_cast<HRESULT>(0x8007007A));
    EXPECT_STREQ(sz, "Open");
    // The verb has 17 characters: a size of 18 fits it with its terminator, while 17 cuts it and
    // returns the same truncation result as above.
    EXPECT_EQ(ext.pMenu->GetCommandString(0, GCS_VERBA, nullptr, sz, 18), S_OK);
    EXPECT_EQ(ext.pMenu->GetCommandString(0, GCS_VERBA, nullptr, sz, 17),
              static_cast<HRESULT>(0x8007007A));

    // No room at all, or a size no signed count holds.
    sz[0] = 'x';
    // A zero size is refused before the buffer is touched.
    EXPECT_EQ(ext.pMenu->GetCommandString(0, GCS_VERBA, nullptr, sz, 0), E_INVALIDARG);
    EXPECT_EQ(sz[0], 'x');
    // 0x80000000 does not fit a signed count. It is refused too, but only after the first
    // character has been cleared.
    EXPECT_EQ(ext.pMenu->GetCommandString(0, GCS_VERBA, nullptr, sz, 0x80000000u), E_INVALIDARG);
    EXPECT_EQ(sz[0], '\0');

    // Other types copy nothing.
    std::strcpy(sz, "kept");
    // GCS_VALIDATEA succeeds for offset 0 and leaves the buffer alone.
    EXPECT_EQ(ext.pMenu->GetCommandString(0, GCS_VALIDATEA, nullptr, sz, 64), S_OK);
    EXPECT_STREQ(sz, "kept");
}

TEST_F(MenuhookTest, OneFileStartsTheProgramWithItsQuotedPath)
{
    tagEXTENSION ext;
    Create(ext);
    // The space in the name makes the quoting visible in the command line.
    const std::wstring strA = File("one song.mp3");
    ASSERT_EQ(Select(ext, {strA}), S_OK);
    CStandInRecord record(m_folder + L"\\record.txt");
    EXPECT_EQ(InvokeByOffset(ext.pMenu, 0), S_OK);
    ASSERT_TRUE(record.Wait());
    EXPECT_EQ(record.GetArguments(), std::vector<std::wstring>{strA});
    // For a path such as C:\t\one song.mp3, the command line must end in a space followed by
    // "C:\t\one song.mp3".
    const std::wstring strTail = L" \"" + strA + L"\"";
    const std::wstring& strLine = record.GetCommandLine();
    ASSERT_GE(strLine.size(), strTail.size());
    EXPECT_EQ(strLine.substr(strLine.size() - strTail.size()), strTail);
    // The program beside the library.
    EXPECT_NE(strLine.find(m_folder + L"\\Tagwright.exe"), std::wstring::npos) << strLine.c_str();
}

TEST_F(MenuhookTest, SeveralFilesAreJoinedByBarsInDropOrder)
{
    tagEXTENSION ext;
    Create(ext);
    const std::wstring strB = File("b.mp3");
    const std::wstring strA = File("a.mp3");
    const std::wstring strList = File("list.m3u");
    // The drop order b, a, list differs from name order, so the joined argument shows that drop
    // order is kept.
    ASSERT_EQ(Select(ext, {strB, strA, strList}), S_OK);
    CStandInRecord record(m_folder + L"\\record.txt");
    // The verb is matched without regard to case.
    EXPECT_EQ(InvokeByVerb(ext.pMenu, "OPENWITHTAGWRIGHT"), S_OK);
    ASSERT_TRUE(record.Wait());
    // For example ...\b.mp3|...\a.mp3|...\list.m3u, passed as a single argument and quoted once as
    // a whole.
    const std::wstring strJoined = strB + L"|" + strA + L"|" + strList;
    EXPECT_EQ(record.GetArguments(), std::vector<std::wstring>{strJoined});
    const std::wstring strTail = L" \"" + strJoined + L"\"";
    const std::wstring& strLine = record.GetCommandLine();
    ASSERT_GE(strLine.size(), strTail.size());
    EXPECT_EQ(strLine.substr(strLine.size() - strTail.size()), strTail);

    // A later Initialize replaces the selection.
    ASSERT_EQ(Select(ext, {strA}), S_OK);
    CStandInRecord again(m_folder + L"\\again.txt");
    // A Unicode record with a mixed-case wide verb and no narrow verb runs the command too.
    EXPECT_EQ(InvokeWide(ext.pMenu, L"OpenWithTagwright", nullptr), S_OK);
    ASSERT_TRUE(again.Wait());
    // Only a.mp3 is left from the second selection.
    EXPECT_EQ(again.GetArguments(), std::vector<std::wstring>{strA});
}

TEST_F(MenuhookTest, OnlyItsVerbAndCommandOffsetZeroRunTheCommand)
{
    tagEXTENSION ext;
    Create(ext);
    ASSERT_EQ(Select(ext, {File("a.mp3")}), S_OK);
    CStandInRecord record(m_folder + L"\\record.txt");
    // Offset 1, another verb and a prefix of the verb all fail.
    EXPECT_EQ(InvokeByOffset(ext.pMenu, 1), E_FAIL);
    EXPECT_EQ(InvokeByVerb(ext.pMenu, "open"), E_FAIL);
    EXPECT_EQ(InvokeByVerb(ext.pMenu, "openwithtagwrigh"), E_FAIL);
    // With CMIC_MASK_UNICODE the wide verb is the one read, so a wrong wide verb fails even next
    // to the right narrow one.
    EXPECT_EQ(InvokeWide(ext.pMenu, L"properties", "openwithtagwright"), E_FAIL);
    // A Unicode record whose wide verb is an offset looks at the narrow one's low word.
    EXPECT_EQ(InvokeWide(ext.pMenu, reinterpret_cast<const wchar_t*>(MAKEINTRESOURCEW(0)),
                         MAKEINTRESOURCEA(1)),
              E_FAIL);
    EXPECT_FALSE(record.HasStarted());
    // With both verbs given as offset 0, the command runs.
    EXPECT_EQ(InvokeWide(ext.pMenu, reinterpret_cast<const wchar_t*>(MAKEINTRESOURCEW(0)),
                         MAKEINTRESOURCEA(0)),
              S_OK);
    EXPECT_TRUE(record.Wait());
}

TEST_F(MenuhookTest, AProgramThatCannotBeStartedIsReportedAndTheCallStillSucceeds)
{
    Fixtures::CTempDir empty;
    CMenuhookLibrary alone(Wide(empty.StrPath()), false);
    ASSERT_TRUE(alone.IsLoaded());
    {
        IContextMenu* pMenu = nullptr;
        // No Initialize follows, so the command runs with no selection.
        ASSERT_EQ(alone.CreateInstance(IID_IContextMenu, reinterpret_cast<void**>(&pMenu)), S_OK);
        Fixtures::CMessageBoxWatch watch;
        // The failure is shown in a message box, and the call still returns S_OK.
        EXPECT_EQ(InvokeByOffset(pMenu, 0), S_OK);
        pMenu->Release();
        // The box is checked only where windows can be shown; elsewhere only the return value is
        // checked.
        if (Fixtures::CMessageBoxWatch::CanShowWindows())
        {
            ASSERT_EQ(watch.GetBoxes().size(), 1u);
            EXPECT_EQ(watch.GetBoxes()[0].strText, L"Enable to lunch Tagwright.exe");
            EXPECT_EQ(watch.GetBoxes()[0].strCaption, L"Error");
            EXPECT_TRUE(watch.GetBoxes()[0].bErrorIcon);
        }
    }
    // After the scope, the menu object and the watch are gone, and nothing holds the second
    // library.
    EXPECT_EQ(alone.CanUnloadNow(), S_OK);
}

TEST_F(MenuhookTest, ExplorersOwnDataObjectOfTheFolderWorksToo)
{
    const std::wstring strA = File("a.mp3");
    const std::wstring strB = File("b.mp3");
    IShellFolder* pDesktop = nullptr;
    ASSERT_EQ(::SHGetDesktopFolder(&pDesktop), S_OK);
    PIDLIST_RELATIVE pidlFolder = nullptr;
    // ParseDisplayName takes a non-const string, hence the cast; the folder's item list is freed
    // with CoTaskMemFree at the end.
    ASSERT_EQ(pDesktop->ParseDisplayName(nullptr, nullptr, const_cast<wchar_t*>(m_folder.c_str()),
                                         nullptr, &pidlFolder, nullptr),
              S_OK);
    IShellFolder* pFolder = nullptr;
    ASSERT_EQ(pDesktop->BindToObject(pidlFolder, nullptr, IID_IShellFolder,
                                     reinterpret_cast<void**>(&pFolder)),
              S_OK);
    PIDLIST_RELATIVE pidlA = nullptr;
    PIDLIST_RELATIVE pidlB = nullptr;
    // Names are parsed relative to the folder, giving the single-level child item lists that
    // GetUIObjectOf expects.
    ASSERT_EQ(pFolder->ParseDisplayName(nullptr, nullptr, const_cast<wchar_t*>(L"a.mp3"), nullptr,
                                        &pidlA, nullptr),
              S_OK);
    ASSERT_EQ(pFolder->ParseDisplayName(nullptr, nullptr, const_cast<wchar_t*>(L"b.mp3"), nullptr,
                                        &pidlB, nullptr),
              S_OK);
    PCUITEMID_CHILD children[] = {pidlA, pidlB};
    IDataObject* pData = nullptr;
    // The shell's own data object for the two items, in the order a then b.
    ASSERT_EQ(pFolder->GetUIObjectOf(nullptr, 2, children, IID_IDataObject, nullptr,
                                     reinterpret_cast<void**>(&pData)),
              S_OK);
    {
        tagEXTENSION ext;
        Create(ext);
        EXPECT_EQ(ext.pInit->Initialize(nullptr, pData, nullptr), S_OK);
        CStandInRecord record(m_folder + L"\\record.txt");
        EXPECT_EQ(InvokeByOffset(ext.pMenu, 0), S_OK);
        ASSERT_TRUE(record.Wait());
        ASSERT_EQ(record.GetArguments().size(), 1u);
        // The shell spells the folder its own way; the names and their order are the point.
        const std::wstring& strArgument = record.GetArguments()[0];
        // The two paths are joined at the bar: the six characters before it end the first path,
        // and the last six end the second.
        const size_t nBar = strArgument.find(L'|');
        ASSERT_NE(nBar, std::wstring::npos) << strArgument.c_str();
        // In ...\a.mp3|...\b.mp3, position nBar - 6 is the backslash before a.mp3.
        EXPECT_EQ(strArgument.substr(nBar - 6, 6), L"\\a.mp3");
        EXPECT_EQ(strArgument.substr(strArgument.size() - 6), L"\\b.mp3");
    }
    // Released only after the extension's scope has closed.
    pData->Release();
    ::CoTaskMemFree(pidlA);
    ::CoTaskMemFree(pidlB);
    pFolder->Release();
    ::CoTaskMemFree(pidlFolder);
    pDesktop->Release();
}

// Registered by the program's own routine, the library is found by its class identifier.
TEST(MenuhookRegistryTest, CoCreateInstanceFindsTheRegisteredLibrary)
{
    // The global environment has already put this thread in an apartment, so this call returns
    // S_FALSE. That still counts as success and is balanced by the CoUninitialize at the end.
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    CWin32ShellRegistry registry;
    CShellRegistration registration(registry);
    // TRUE registers the server enabled; the later FALSE call disables it but leaves the class
    // creatable.
    ASSERT_TRUE(registration.RegisterContextMenuServer(TRUE));

    Fixtures::CTempDir dir;
    // These paths are only passed in the drop; the files are never created.
    const std::wstring strA = Wide(dir.StrPathOf("a.mp3"));
    const std::wstring strB = Wide(dir.StrPathOf("b.mp3"));
    // The registered library is pointed at a copy with the stand-in beside it: the build's own
    // folder holds the real program, which the command would start.
    const std::wstring strFolder = Wide(dir.StrPath());
    {
        const CMenuhookLibrary copy(strFolder, true);
        ASSERT_TRUE(copy.IsLoaded());
    }
    const CString strServerKey =
        CString(u"CLSID\\") + ShellIntegration::CLASS_ID + u"\\InprocServer32";
    // The server entry written by the registration routine is overwritten to point at the copy in
    // dir.
    ASSERT_EQ(registry.SetClassesRootValue(strServerKey, nullptr,
                                           dir.StrPathOf("Menuhook.dll").GetString()),
              S_OK);
    {
        IContextMenu* pMenu = nullptr;
        ASSERT_EQ(::CoCreateInstance(CLSID_FileContextMenuExt, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IContextMenu, reinterpret_cast<void**>(&pMenu)),
                  S_OK);
        // The library registered is the one the class names.
        const HMODULE hLoaded = ::GetModuleHandleW((strFolder + L"\\Menuhook.dll").c_str());
        EXPECT_NE(hLoaded, nullptr);
        IShellExtInit* pInit = nullptr;
        ASSERT_EQ(pMenu->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&pInit)), S_OK);
        CHDropDataObject* pData = new CHDropDataObject({strA, strB});
        EXPECT_EQ(pInit->Initialize(nullptr, pData, nullptr), S_OK);
        pData->Release();
        CStandInRecord record(Wide(dir.StrPathOf("record.txt")));
        EXPECT_EQ(InvokeByOffset(pMenu, 0), S_OK);
        ASSERT_TRUE(record.Wait());
        // The two paths are joined with a bar in drop order, as with the fixture's library.
        EXPECT_EQ(record.GetArguments(), std::vector<std::wstring>{strA + L"|" + strB});
        pInit->Release();
        pMenu->Release();
    }
    ::CoFreeUnusedLibraries();

    // Disabled, the class stays creatable; uninstalled, it is gone.
    ASSERT_TRUE(registration.RegisterContextMenuServer(FALSE));
    IContextMenu* pMenu = nullptr;
    ASSERT_EQ(::CoCreateInstance(CLSID_FileContextMenuExt, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IContextMenu, reinterpret_cast<void**>(&pMenu)),
              S_OK);
    pMenu->Release();
    // Once the registration is removed, CoCreateInstance reports the class as not registered.
    registration.UnregisterContextMenuServer();
    EXPECT_EQ(::CoCreateInstance(CLSID_FileContextMenuExt, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IContextMenu, reinterpret_cast<void**>(&pMenu)),
              REGDB_E_CLASSNOTREG);
    ::CoUninitialize();
}
