/*
 * Maps the profile calls onto one QSettings INI file. Each read or write builds a "section/entry"
 * key, and reads undo the types QSettings gives stored text. Flush, which the destructor also
 * runs, writes the queued changes out.
 */
#include "app/ui/QtProfileStore.h"

#include "browser/ui/QtString.h"

#include <QByteArray>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <climits>

#ifndef _WIN32
CQtProfileStore::CQtProfileStore()
{
    // Built from the XDG folder each time rather than through QSettings' own lookup, which is
    // fixed for the life of the process.
    m_pSettings = std::make_unique<QSettings>(GetDefaultPath(), QSettings::IniFormat);
    m_pSettings->setAtomicSyncRequired(true);
}
#endif

CQtProfileStore::CQtProfileStore(const QString& strIniPath)
    : m_pSettings(std::make_unique<QSettings>(strIniPath, QSettings::IniFormat))
{
    m_pSettings->setAtomicSyncRequired(true);
}

CQtProfileStore::~CQtProfileStore()
{
    // Queued changes reach the file when the store is destroyed; the result is dropped here, so a
    // caller that needs it calls Flush first.
    Flush();
}

QString CQtProfileStore::GetDefaultPath()
{
#ifdef _WIN32
    return QString();
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Corvell/Tagwright/2.5.conf");
#endif
}

QString CQtProfileStore::MakeKey(const CString& strSection, const CString& strEntry)
{
    // Section "Tags" and entry "Version" give the key "Tags/Version", so each section becomes an
    // INI group.
    return ToQString(strSection) + QLatin1Char('/') + ToQString(strEntry);
}

int CQtProfileStore::GetProfileInt(const CString& strSection, const CString& strEntry,
                                   int nDefault) const
{
    const QVariant value = m_pSettings->value(MakeKey(strSection, strEntry));
    // Byte arrays belong to GetProfileBinary; reading one as a number yields the default.
    if (!value.isValid() || value.typeId() == QMetaType::QByteArray)
        return nDefault;
    // The INI file holds numbers as text; a DWORD above INT_MAX reads as its negative int, as
    // from the registry.
    bool bOk = false;
    const qlonglong nValue = value.toString().trimmed().toLongLong(&bOk);
    // "4294967295" passes and masks to 0xFFFFFFFF, which reads back as -1. "-5" masks to
    // 0xFFFFFFFB and reads back as -5. "4294967296" or text that is not a number gives nDefault.
    if (!bOk || nValue < INT_MIN || nValue > static_cast<qlonglong>(UINT_MAX))
        return nDefault;
    return static_cast<int>(static_cast<unsigned int>(nValue & 0xFFFFFFFF));
}

BOOL CQtProfileStore::WriteProfileInt(const CString& strSection, const CString& strEntry,
                                      int nValue)
{
    // setValue only queues the value for the next sync; the result reports the store's status so
    // far.
    m_pSettings->setValue(MakeKey(strSection, strEntry), nValue);
    return m_pSettings->status() == QSettings::NoError;
}

CString CQtProfileStore::GetProfileString(const CString& strSection, const CString& strEntry,
                                          const CString& strDefault) const
{
    const QVariant value = m_pSettings->value(MakeKey(strSection, strEntry));
    if (!value.isValid() || value.typeId() == QMetaType::QByteArray)
        return strDefault;
    // A text holding commas comes back from the INI file as a list.
    if (value.typeId() == QMetaType::QStringList)
        return ToCString(value.toStringList().join(QLatin1Char(',')));
    return ToCString(value.toString());
}

BOOL CQtProfileStore::WriteProfileString(const CString& strSection, const CString& strEntry,
                                         const CString& strValue)
{
    m_pSettings->setValue(MakeKey(strSection, strEntry), ToQString(strValue));
    return m_pSettings->status() == QSettings::NoError;
}

BOOL CQtProfileStore::GetProfileBinary(const CString& strSection, const CString& strEntry,
                                       std::vector<BYTE>& data) const
{
    data.clear();
    const QVariant value = m_pSettings->value(MakeKey(strSection, strEntry));
    // Only values that QSettings returns as byte arrays count; a number or text under the key
    // gives FALSE and leaves data empty.
    if (!value.isValid() || value.typeId() != QMetaType::QByteArray)
        return FALSE;
    const QByteArray bytes = value.toByteArray();
    data.assign(bytes.begin(), bytes.end());
    return TRUE;
}

BOOL CQtProfileStore::WriteProfileBinary(const CString& strSection, const CString& strEntry,
                                         const BYTE* pData, UINT nBytes)
{
    const QByteArray bytes(reinterpret_cast<const char*>(pData), static_cast<qsizetype>(nBytes));
    m_pSettings->setValue(MakeKey(strSection, strEntry), bytes);
    return m_pSettings->status() == QSettings::NoError;
}

BOOL CQtProfileStore::Flush()
{
    // sync also reloads the file, so changes that another process made since then become visible.
    m_pSettings->sync();
    return m_pSettings->status() == QSettings::NoError;
}
