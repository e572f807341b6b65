/*
 * Gives each UI test its own folders inside a temporary directory and, for the object's lifetime,
 * points the XDG config, runtime and data variables at them (on Windows also TMP and TEMP). The
 * destructor puts the earlier values back. On Windows the program's registry key is cleared at
 * both ends. The remaining helpers build paths and MP3 files under the data folder, open the
 * platform's settings store and tell whether settings were written. CHandOverRequest asks the
 * running instance to open files, through a registered window message on Windows or a line on a
 * local socket elsewhere, and reports whether it answered.
 */
#include "AppTestEnv.h"

#include "app/ui/SingleInstance.h"
#include "fixtures/Mp3Builder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#ifdef _WIN32
#include "app/RegistryProfileStore.h"

#include <windows.h>
#else
#include "app/ui/QtProfileStore.h"
#endif

namespace
{

void RestoreVariable(const char* szName, const QByteArray& value)
{
    // qgetenv gives a null array for a variable that was unset, so the variable is removed again
    // instead of being left set to an empty text.
    if (value.isNull())
        qunsetenv(szName);
    else
        qputenv(szName, value);
}

#ifdef _WIN32
// What a run before left in the program's key would change the start.
void RemoveProgramKey()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Corvell\\Tagwright");
}

// This process's hidden window of the main instance: tests running beside it in the same Wine
// session or desktop have their own.
HWND FindOwnInstanceWindow()
{
    const auto* szClass = reinterpret_cast<const wchar_t*>(CSingleInstance::WINDOW_CLASS);
    HWND hWnd = nullptr;
    // Each call continues after the previous window found; the loop ends on nullptr once no more
    // windows of the class remain.
    while ((hWnd = ::FindWindowExW(nullptr, hWnd, szClass, nullptr)) != nullptr)
    {
        DWORD nProcess = 0;
        ::GetWindowThreadProcessId(hWnd, &nProcess);
        // Only this process's window counts, so a test never talks to another process's instance.
        if (nProcess == ::GetCurrentProcessId())
            return hWnd;
    }
    return nullptr;
}
#endif

// A folder of the test's temporary folder.
QString FolderOf(const Fixtures::CTempDir& dir, const char* szName)
{
    return QDir::toNativeSeparators(QString::fromStdString(dir.GetPath().string()) +
                                    QLatin1Char('/') + QLatin1String(szName));
}

} // namespace

// The old values are taken in the initializer list, before the body overwrites them.
CAppTestEnv::CAppTestEnv()
    : m_pDir(std::make_unique<Fixtures::CTempDir>()), m_oldConfig(qgetenv("XDG_CONFIG_HOME")),
      m_oldRuntime(qgetenv("XDG_RUNTIME_DIR")), m_oldData(qgetenv("XDG_DATA_HOME")),
      m_oldTmp(qgetenv("TMP")), m_oldTemp(qgetenv("TEMP"))
{
    QDir().mkpath(ConfigHome());
    QDir().mkpath(RuntimeDir());
    QDir().mkpath(DataDir());
    QDir().mkpath(DataHome());
    ::chmod(QFile::encodeName(RuntimeDir()).constData(), 0700);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ConfigHome()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(RuntimeDir()));
    // A registration run writes the desktop integration there.
    qputenv("XDG_DATA_HOME", QFile::encodeName(DataHome()));
#ifdef _WIN32
    // On Windows temporary files also land in the test's runtime folder.
    qputenv("TMP", QDir::toNativeSeparators(RuntimeDir()).toLocal8Bit());
    qputenv("TEMP", QDir::toNativeSeparators(RuntimeDir()).toLocal8Bit());
    RemoveProgramKey();
#endif
}

CAppTestEnv::~CAppTestEnv()
{
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    RestoreVariable("XDG_DATA_HOME", m_oldData);
    RestoreVariable("TMP", m_oldTmp);
    RestoreVariable("TEMP", m_oldTemp);
#ifdef _WIN32
    RemoveProgramKey();
#endif
}

std::unique_ptr<IProfileStore> CAppTestEnv::OpenProgramStore()
{
#ifdef _WIN32
    // The store is the one the program uses on this platform: the registry on Windows, Qt's
    // settings otherwise.
    return std::make_unique<CRegistryProfileStore>();
#else
    return std::make_unique<CQtProfileStore>();
#endif
}

QString CAppTestEnv::ConfigHome() const
{
    return FolderOf(*m_pDir, "config");
}

QString CAppTestEnv::RuntimeDir() const
{
    return FolderOf(*m_pDir, "runtime");
}

bool CAppTestEnv::HasProgramSettings() const
{
#ifdef _WIN32
    HKEY hKey = nullptr;
    // On Windows, the mere presence of the version key counts as written settings, even if it
    // holds no values.
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Corvell\\Tagwright\\2.5", 0, KEY_READ,
                        &hKey) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(hKey);
    return true;
#else
    return QFileInfo::exists(SettingsFile());
#endif
}

QString CAppTestEnv::SettingsFile() const
{
    return ConfigHome() + QStringLiteral("/Corvell/Tagwright/2.5.conf");
}

QString CAppTestEnv::DataHome() const
{
    return FolderOf(*m_pDir, "share");
}

QString CAppTestEnv::DataDir() const
{
    return FolderOf(*m_pDir, "data");
}

QString CAppTestEnv::PathOf(const QString& strRelativePath) const
{
    return QDir::toNativeSeparators(DataDir() + QLatin1Char('/') + strRelativePath);
}

QString CAppTestEnv::MakeMp3(const QString& strRelativePath) const
{
    const QString strPath = PathOf(strRelativePath);
    // Parent folders are created first, so a nested relative path like "a/b/x.mp3" works.
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    Fixtures::CMp3Builder builder;
    builder.AddFrames(Fixtures::CMp3Builder::FrameSpec(), 4);
    Fixtures::CMp3Builder::Id3v1Fields fields;
    // The ID3v1 title is the file name without its last extension: "x.live.mp3" gives "x.live".
    fields.m_strTitle = QFileInfo(strPath).completeBaseName().toStdString();
    builder.AddId3v1(fields);
    builder.WriteTo(std::filesystem::path(strPath.toStdString()));
    return strPath;
}

QString CAppTestEnv::MakeFolder(const QString& strName, int nCount) const
{
    for (int i = 0; i < nCount; ++i)
        MakeMp3(strName + QStringLiteral("/track%1.mp3").arg(i, 3, 10, QLatin1Char('0')));
    return PathOf(strName);
}

CStringArray Args(const QStringList& args)
{
    CStringArray result;
    for (const QString& strArg : args)
        result.push_back(
            CString(reinterpret_cast<const char16_t*>(strArg.utf16()), int(strArg.size())));
    return result;
}

#ifdef _WIN32
bool CHandOverRequest::Send()
{
    const HWND hWnd = FindOwnInstanceWindow();
    if (!hWnd)
        return false;
    // RegisterWindowMessageW returns the same id for the same name in every process. m_bAnswered
    // holds whether the window's handler returned nonzero; Send returns false only when no window
    // was found.
    m_bAnswered = ::SendMessageW(hWnd, ::RegisterWindowMessageW(L"FileOpen"), 0, 0) != 0;
    return true;
}

bool CHandOverRequest::IsAnswered()
{
    return m_bAnswered;
}
#else
bool CHandOverRequest::Send()
{
    // Each wait is bounded at 5000 ms. Send returns true once the request line has been written,
    // before any reply has arrived.
    m_client.connectToServer(CSingleInstance::GetServerPath());
    if (!m_client.waitForConnected(5000))
        return false;
    m_client.write(CSingleInstance::MSG_FILE_OPEN);
    m_client.write("\n");
    return m_client.waitForBytesWritten(5000);
}

bool CHandOverRequest::IsAnswered()
{
    // The first complete line is kept, so this can be polled until the reply arrives; only exactly
    // "Done\n" counts as answered.
    if (m_answer.isEmpty() && m_client.canReadLine())
        m_answer = m_client.readLine();
    return m_answer == "Done\n";
}
#endif
