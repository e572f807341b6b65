// The program's INI settings file as QSettings writes it (IniFormat), read without Qt: sections
// are groups, "[General]" holds the values outside any group, names are percent-escaped, texts
// may be quoted and hold backslash escapes, a text with commas is a list (read back joined by
// commas), "@ByteArray(...)" is binary and "@@" a leading "@". A read-only store: integers and
// plain texts; writes fail.
#pragma once

#include "base/ProfileStore.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

class CIniProfileReader : public IProfileStore
{
public:
    // The settings the text of an INI file holds; lines it cannot read are skipped.
    explicit CIniProfileReader(std::string_view text);

    int GetProfileInt(const CString& strSection, const CString& strEntry,
                      int nDefault) const override;
    BOOL WriteProfileInt(const CString& strSection, const CString& strEntry, int nValue) override;
    CString GetProfileString(const CString& strSection, const CString& strEntry,
                             const CString& strDefault = CString()) const override;
    BOOL WriteProfileString(const CString& strSection, const CString& strEntry,
                            const CString& strValue) override;
    // Binary values are not read: always FALSE.
    BOOL GetProfileBinary(const CString& strSection, const CString& strEntry,
                          std::vector<BYTE>& data) const override;
    BOOL WriteProfileBinary(const CString& strSection, const CString& strEntry, const BYTE* pData,
                            UINT nBytes) override;

private:
    struct tagINIVALUE
    {
        bool bBinary = false;
        CString strText;
    };
    using Key = std::pair<std::u16string, std::u16string>;
    const tagINIVALUE* Find(const CString& strSection, const CString& strEntry) const;

    std::map<Key, tagINIVALUE> m_values;
};
