// The token menus of the rename dialogs: one entry per token, its text as written (never a
// mnemonic), its command number as object name and data; and the range of the pattern edit
// that a chosen token replaces.
#pragma once

#include "rename/PatternInput.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <span>

class QLineEdit;
class QMenu;
class QWidget;

// A menu owned by pParent; a token without text stands for a separator.
QMenu* CreateTokenMenu(QWidget* pParent, const QString& strName,
                       std::span<const tagRENAMETOKEN> tokens);

// Keeps what was selected in a pattern edit for its token menu. A line edit drops its selection
// when the focus goes to another control (a click on the menu button, Tab to it), yet the token
// chosen is to replace what the user had selected.
class CTokenSelection : public QObject
{
public:
    // Watches the edit (through the control that takes its focus, such as its combo box); the
    // edit owns this object.
    explicit CTokenSelection(QLineEdit* pEdit);

    // The range the token replaces: the selection, else the caret. While the edit has not the
    // focus, the one it had when it lost the focus, unless the program changed its text or caret
    // since.
    void GetRange(int& nStart, int& nEnd) const;

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    static void GetLiveRange(const QLineEdit& edit, int& nStart, int& nEnd);

    QPointer<QLineEdit> m_pEdit;
    bool m_bKept = false;
    int m_nStart = 0;
    int m_nEnd = 0;
};
