#include "app/ui/OptionsIntegrationPage.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include <utility>

COptionsIntegrationPage::COptionsIntegrationPage(CAppSettings& settings, QWidget* pParent)
    : COptionsPage(settings, QStringLiteral("Integration"), pParent), m_starter(&StartDetached),
      m_query(GetDesktopStateQuery())
{
    setObjectName(QStringLiteral("364"));
    m_pEnable = new QCheckBox(QStringLiteral("Enable shell integration"), this);
    m_pEnable->setObjectName(QStringLiteral("1063"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pEnable);
    pLayout->addStretch();
}

void COptionsIntegrationPage::SetProgramStarter(ProgramStarter starter)
{
    m_starter = std::move(starter);
}

void COptionsIntegrationPage::SetStateQuery(StateQuery query)
{
    m_query = std::move(query);
}

void COptionsIntegrationPage::OnInitDialog()
{
    // What is installed, not what was last asked for: a fresh profile has the setting on with
    // nothing installed, and the system's package installs entries without asking.
    m_bShown = m_query ? m_query() : m_settings.m_bShellIntegrationEnabled != FALSE;
    m_pEnable->setChecked(m_bShown);
}

void COptionsIntegrationPage::OnOK()
{
    const bool bEnable = m_pEnable->isChecked();
    if (bEnable == m_bShown)
        return;
    // The registration run does the work and ends; nothing of its outcome comes back, so only
    // a failed start keeps the old setting.
    const QStringList args{bEnable ? QStringLiteral("-EnableShellIntegration")
                                   : QStringLiteral("-DisableShellIntegration")};
    if (m_starter && m_starter(GetProgramPath(), args))
        m_settings.m_bShellIntegrationEnabled = bEnable ? TRUE : FALSE;
    window()->activateWindow();
}
