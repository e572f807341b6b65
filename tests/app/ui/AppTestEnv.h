// What the shell's tests share: a private settings and runtime folder per test (set in the
// environment, as the program reads them), and MP3 files made by the fixtures.
#pragma once

#include "base/ProfileStore.h"

#include "base/String.h"
#include "fixtures/TempDir.h"

#include <QLocalSocket>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

class CAppTestEnv
{
public:
    // Points XDG_CONFIG_HOME, XDG_RUNTIME_DIR and XDG_DATA_HOME at fresh folders of their own;
    // on Windows the temporary folder (TMP, TEMP) is RuntimeDir and the program's registry key
    // starts empty and is removed at the end.
    CAppTestEnv();
    ~CAppTestEnv();
    CAppTestEnv(const CAppTestEnv&) = delete;
    CAppTestEnv& operator=(const CAppTestEnv&) = delete;

    // The folders are spelt as the system spells paths (QDir::toNativeSeparators), as the
    // program shows and returns them.
    QString ConfigHome() const;
    QString RuntimeDir() const;
    // XDG_DATA_HOME, where the desktop integration goes.
    QString DataHome() const;
    // The program's settings file under ConfigHome.
    QString SettingsFile() const;
    // A folder for the test's own files.
    QString DataDir() const;
    // A path under DataDir ("album/a.mp3"), spelt as the system spells paths.
    QString PathOf(const QString& strRelativePath) const;

    // Writes a small valid MP3 file (with an ID3v1 title) into DataDir; returns its path (as
    // PathOf).
    QString MakeMp3(const QString& strRelativePath) const;
    // nCount files "track000.mp3"... in a folder under DataDir; returns the folder.
    QString MakeFolder(const QString& strName, int nCount) const;

    // The store the program reads at start: the settings file here, the registry on Windows.
    static std::unique_ptr<IProfileStore> OpenProgramStore();
    // Whether the program has stored settings: the file here, the key on Windows.
    bool HasProgramSettings() const;

private:
    std::unique_ptr<Fixtures::CTempDir> m_pDir;
    QByteArray m_oldConfig;
    QByteArray m_oldRuntime;
    QByteArray m_oldData;
    QByteArray m_oldTmp;
    QByteArray m_oldTemp;
};

// What a later start sends to this process's main instance to hand files over: "FileOpen" on
// the local socket, or on Windows the registered message to the main instance's hidden window.
class CHandOverRequest
{
public:
    // Whether the answer comes when the list has been read rather than once it has been carried
    // out: on Windows the message returns then.
#ifdef _WIN32
    static constexpr bool ANSWERED_WHEN_READ = true;
#else
    static constexpr bool ANSWERED_WHEN_READ = false;
#endif

    // FALSE when the main instance cannot be reached.
    bool Send();
    // Whether the main instance has answered that the request is handled.
    bool IsAnswered();

private:
#ifdef _WIN32
    bool m_bAnswered = false;
#else
    QLocalSocket m_client;
    QByteArray m_answer;
#endif
};

// A command line as the application takes it.
CStringArray Args(const QStringList& args);
