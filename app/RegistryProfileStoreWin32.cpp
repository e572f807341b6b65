/*
 * Reads and writes per-user settings under HKEY_CURRENT_USER, each section being a subkey of
 * m_strKeyPath and each entry a named value in it. QueryValue and SetValue are the only calls that
 * touch the registry values, and the typed pairs sit on top of them: integers as four
 * little-endian bytes of REG_DWORD, strings as UTF-16 REG_SZ with terminator, and raw bytes as
 * REG_BINARY. Every call opens and closes its own key, so no handle or state is kept between
 * calls. A read of a missing key or a value of the wrong type gives the caller's default or FALSE.
 */
#include "app/RegistryProfileStore.h"

#ifdef _WIN32

#include <windows.h>

#include <string>

namespace
{

const wchar_t* Wide(const CString& str)
{
    // The cast requires CString's char16_t units to match wchar_t, which holds on Windows, where
    // both are 16 bits.
    return reinterpret_cast<const wchar_t*>(str.GetString());
}

// Another program may change a value between asking its size and reading it: a few tries.
constexpr int kReadTries = 4;

} // namespace

CRegistryProfileStore::CRegistryProfileStore() : m_strKeyPath(DEFAULT_KEY) {}

CRegistryProfileStore::CRegistryProfileStore(const CString& strKeyPath) : m_strKeyPath(strKeyPath)
{
}

CString CRegistryProfileStore::GetSectionPath(const CString& strSection) const
{
    // No section means the key itself.
    if (strSection.IsEmpty())
        return m_strKeyPath;
    // An empty section yields the key path itself; section "Window" yields the key path, a
    // backslash and "Window".
    return m_strKeyPath + CString(u"\\") + strSection;
}

BOOL CRegistryProfileStore::QueryValue(const CString& strSection, const CString& strEntry,
                                       DWORD& dwType, std::vector<BYTE>& data) const
{
    // The outputs are reset first, so every failing return leaves data empty.
    data.clear();
    dwType = REG_NONE;
    HKEY hKey = nullptr;
    // Opened for reading only, so a read never creates a section; a missing one returns FALSE.
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, Wide(GetSectionPath(strSection)), 0, KEY_QUERY_VALUE,
                        &hKey) != ERROR_SUCCESS)
        return FALSE;
    LONG lResult = ERROR_MORE_DATA;
    // ERROR_MORE_DATA from the second query means the value grew after its size was asked; after
    // kReadTries such rounds the loop gives up and the read fails.
    for (int nTry = 0; nTry < kReadTries && lResult == ERROR_MORE_DATA; ++nTry)
    {
        DWORD cbData = 0;
        lResult = ::RegQueryValueExW(hKey, Wide(strEntry), nullptr, &dwType, nullptr, &cbData);
        if (lResult != ERROR_SUCCESS)
            break;
        // Sized to the length the first query reported; a zero-length value leaves the vector
        // empty.
        data.resize(cbData);
        // Never a null buffer, which would only ask for the size again.
        BYTE byDummy = 0;
        lResult = ::RegQueryValueExW(hKey, Wide(strEntry), nullptr, &dwType,
                                     data.empty() ? &byDummy : data.data(), &cbData);
        if (lResult == ERROR_SUCCESS)
            data.resize(cbData);
    }
    ::RegCloseKey(hKey);
    if (lResult != ERROR_SUCCESS)
    {
        data.clear();
        return FALSE;
    }
    return TRUE;
}

BOOL CRegistryProfileStore::SetValue(const CString& strSection, const CString& strEntry,
                                     DWORD dwType, const BYTE* pData, DWORD cbData)
{
    HKEY hKey = nullptr;
    // Creates the section key when it is missing, so a first write needs no setup.
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, Wide(GetSectionPath(strSection)), 0, nullptr,
                          REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &hKey,
                          nullptr) != ERROR_SUCCESS)
        return FALSE;
    // A null pData is replaced by a one-byte dummy so the call always gets a real pointer; with
    // cbData zero nothing is read from it.
    const BYTE byEmpty = 0;
    const LONG lResult =
        ::RegSetValueExW(hKey, Wide(strEntry), 0, dwType, pData ? pData : &byEmpty, cbData);
    ::RegCloseKey(hKey);
    return lResult == ERROR_SUCCESS ? TRUE : FALSE;
}

int CRegistryProfileStore::GetProfileInt(const CString& strSection, const CString& strEntry,
                                         int nDefault) const
{
    DWORD dwType = REG_NONE;
    std::vector<BYTE> data;
    // A value of any other type, or a REG_DWORD of other than four bytes, gives nDefault.
    if (!QueryValue(strSection, strEntry, dwType, data) || dwType != REG_DWORD ||
        data.size() != sizeof(DWORD))
        return nDefault;
    // Assembled byte by byte as little-endian, independent of the host; bytes 2A 00 00 00 give 42,
    // and FF FF FF FF give 0xFFFFFFFF, which the cast below turns into -1.
    const DWORD dwValue = static_cast<DWORD>(data[0]) | (static_cast<DWORD>(data[1]) << 8) |
                          (static_cast<DWORD>(data[2]) << 16) | (static_cast<DWORD>(data[3]) << 24);
    return static_cast<int>(dwValue);
}

BOOL CRegistryProfileStore::WriteProfileInt(const CString& strSection, const CString& strEntry,
                                            int nValue)
{
    // The inverse of the read: -1 becomes 0xFFFFFFFF and is stored as FF FF FF FF.
    const DWORD dwValue = static_cast<DWORD>(nValue);
    const BYTE bytes[sizeof(DWORD)] = {
        static_cast<BYTE>(dwValue & 0xFF), static_cast<BYTE>((dwValue >> 8) & 0xFF),
        static_cast<BYTE>((dwValue >> 16) & 0xFF), static_cast<BYTE>((dwValue >> 24) & 0xFF)};
    return SetValue(strSection, strEntry, REG_DWORD, bytes, sizeof(bytes));
}

CString CRegistryProfileStore::GetProfileString(const CString& strSection, const CString& strEntry,
                                                const CString& strDefault) const
{
    DWORD dwType = REG_NONE;
    std::vector<BYTE> data;
    // Only REG_SZ counts; a REG_EXPAND_SZ value also yields strDefault.
    if (!QueryValue(strSection, strEntry, dwType, data) || dwType != REG_SZ)
        return strDefault;
    // Stored by others the text may lack its terminator or end in half a character; it ends
    // at its first zero, as the system's own readers see it.
    std::u16string strValue(data.size() / sizeof(char16_t), u'\0');
    // The division drops an odd trailing byte: seven bytes give three characters. Each character
    // is built low byte first.
    for (size_t i = 0; i < strValue.size(); ++i)
        strValue[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const size_t nEnd = strValue.find(u'\0');
    if (nEnd != std::u16string::npos)
        strValue.resize(nEnd);
    return CString(std::move(strValue));
}

BOOL CRegistryProfileStore::WriteProfileString(const CString& strSection, const CString& strEntry,
                                               const CString& strValue)
{
    // The terminator is part of the stored size, as REG_SZ readers expect.
    const DWORD cbData = static_cast<DWORD>((strValue.GetLength() + 1) * sizeof(char16_t));
    return SetValue(strSection, strEntry, REG_SZ,
                    reinterpret_cast<const BYTE*>(strValue.GetString()), cbData);
}

BOOL CRegistryProfileStore::GetProfileBinary(const CString& strSection, const CString& strEntry,
                                             std::vector<BYTE>& data) const
{
    DWORD dwType = REG_NONE;
    // A value of another type is discarded, so data is empty whenever FALSE is returned.
    if (!QueryValue(strSection, strEntry, dwType, data) || dwType != REG_BINARY)
    {
        data.clear();
        return FALSE;
    }
    return TRUE;
}

BOOL CRegistryProfileStore::WriteProfileBinary(const CString& strSection, const CString& strEntry,
                                               const BYTE* pData, UINT nBytes)
{
    // Null data with zero bytes is allowed and stores an empty binary value.
    if (!pData && nBytes > 0)
        return FALSE;
    return SetValue(strSection, strEntry, REG_BINARY, pData, nBytes);
}

BOOL CRegistryProfileStore::Flush()
{
    HKEY hKey = nullptr;
    // Only the root key is opened; flushing it covers the settings below it.
    const LONG lResult =
        ::RegOpenKeyExW(HKEY_CURRENT_USER, Wide(m_strKeyPath), 0, KEY_QUERY_VALUE, &hKey);
    // No key yet means nothing has been written, so there is nothing to flush.
    if (lResult == ERROR_FILE_NOT_FOUND)
        return TRUE;
    if (lResult != ERROR_SUCCESS)
        return FALSE;
    const LONG lFlush = ::RegFlushKey(hKey);
    ::RegCloseKey(hKey);
    return lFlush == ERROR_SUCCESS ? TRUE : FALSE;
}

#endif
