// CRegistryProfileStore: the program's profile on Windows, in the current user's registry
// under Software\Corvell\Tagwright\2.5 with one subkey per section. Integers are REG_DWORD,
// texts REG_SZ with their terminator, byte arrays REG_BINARY with their exact bytes. Every
// write goes to the registry at once; a value of another type than the one asked for reads as
// absent.
#pragma once

#ifdef _WIN32

#include "base/ProfileStore.h"

class CRegistryProfileStore : public IProfileStore
{
public:
    // The program's key below HKEY_CURRENT_USER.
    static constexpr const char16_t* DEFAULT_KEY = u"Software\\Corvell\\Tagwright\\2.5";

    CRegistryProfileStore();
    // Another key below HKEY_CURRENT_USER (tests keep away from the program's own).
    explicit CRegistryProfileStore(const CString& strKeyPath);

    const CString& GetKeyPath() const { return m_strKeyPath; }

    int GetProfileInt(const CString& strSection, const CString& strEntry,
                      int nDefault) const override;
    BOOL WriteProfileInt(const CString& strSection, const CString& strEntry, int nValue) override;
    CString GetProfileString(const CString& strSection, const CString& strEntry,
                             const CString& strDefault = CString()) const override;
    BOOL WriteProfileString(const CString& strSection, const CString& strEntry,
                            const CString& strValue) override;
    BOOL GetProfileBinary(const CString& strSection, const CString& strEntry,
                          std::vector<BYTE>& data) const override;
    BOOL WriteProfileBinary(const CString& strSection, const CString& strEntry, const BYTE* pData,
                            UINT nBytes) override;

    // Asks the system to put the key's changes on disk now (RegFlushKey); TRUE also when
    // nothing was ever written.
    BOOL Flush() override;

private:
    // The raw bytes and type of a value; FALSE when there is none or it cannot be read.
    BOOL QueryValue(const CString& strSection, const CString& strEntry, DWORD& dwType,
                    std::vector<BYTE>& data) const;
    BOOL SetValue(const CString& strSection, const CString& strEntry, DWORD dwType,
                  const BYTE* pData, DWORD cbData);
    CString GetSectionPath(const CString& strSection) const;

    CString m_strKeyPath;
};

#endif
