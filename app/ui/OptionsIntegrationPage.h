// COptionsIntegrationPage: the options dialog's "Integration" page (template 364). The check box
// shows whether the file managers offer the program now; changing it starts the program a second
// time with the switch that installs or removes (hides) their menu entries, and the setting
// follows the box only when that start succeeded.
#pragma once

#include "app/ui/OptionsPage.h"

#include <QStringList>

#include <functional>

class QCheckBox;

class COptionsIntegrationPage : public COptionsPage
{
    Q_OBJECT

public:
    // Starts a program with arguments without waiting for it; true when it started.
    using ProgramStarter = std::function<bool(const QString& strProgram, const QStringList& args)>;

    // Whether the program is offered in the file managers' context menus now.
    using StateQuery = std::function<bool()>;

    explicit COptionsIntegrationPage(CAppSettings& settings, QWidget* pParent = nullptr);

    // How the page learns the state it shows: the desktop integration's own answer on Linux,
    // the registry's on Windows; the setting where none is given.
    void SetStateQuery(StateQuery query);
    // The system's answer: the current user's desktop integration on Linux, the registered
    // context menu on Windows.
    static StateQuery GetDesktopStateQuery();

    // The way the registration run is started; StartDetached unless replaced.
    void SetProgramStarter(ProgramStarter starter);
    // Starts the program as a process of its own that outlives this one; on Windows with the
    // verb "runas", which asks the user for administrator rights.
    static bool StartDetached(const QString& strProgram, const QStringList& args);
    // The running program's full path; empty when the system cannot tell it whole.
    static QString GetProgramPath();

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    QCheckBox* m_pEnable = nullptr;
    ProgramStarter m_starter;
    StateQuery m_query;
    // The state the box showed when the page was filled.
    bool m_bShown = false;
};
