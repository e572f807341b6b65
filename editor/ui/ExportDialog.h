// CExportDialog: the choices of Export, which files (the selected ones or every listed one) and
// which columns (those the list shows or every field) the table gets.
#pragma once

#include "base/Types.h"

#include <QDialog>

class QRadioButton;

class CExportDialog : public QDialog
{
    Q_OBJECT

public:
    // nSelected and nListed: the counts the choices name. The selected files are chosen when
    // there are more than one; with none that choice is disabled.
    CExportDialog(int nSelected, int nListed, QWidget* pParent = nullptr);

    int DoModal() { return exec(); }

    // Shown when the dialog opens, and the choices after OK.
    BOOL m_bSelectedOnly = FALSE;
    BOOL m_bEveryField = FALSE;

public slots:
    void done(int nResult) override;

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    QRadioButton* m_pSelected = nullptr;
    QRadioButton* m_pAll = nullptr;
    QRadioButton* m_pShown = nullptr;
    QRadioButton* m_pEvery = nullptr;
};
