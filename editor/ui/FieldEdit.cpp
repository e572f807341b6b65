/*
 * Builds CFieldEdit on a QLineEdit whose validator allows only the field's characters, up to its
 * length limit, and also accepts the exact text that SetValue last set. The placeholder state
 * lives in m_strPlaceholder and is mirrored in the widget's placeholder text. OnTextChanged ends
 * that state when text appears and restores the remembered placeholder when the text empties
 * again. Backspace or Delete on the placeholder clears both the state and the memory.
 */
#include "editor/ui/FieldEdit.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

// The field's typing rules; the text the program set passes as it is.
class CFieldValidator : public QRegularExpressionValidator
{
public:
    CFieldValidator(const QRegularExpression& rule, QObject* pParent)
        : QRegularExpressionValidator(rule, pParent)
    {
    }

    void SetProgramText(const QString& strText) { m_strProgramText = strText; }

    State validate(QString& strInput, int& nPos) const override
    {
        // An empty program text exempts nothing. Any other text is exempt only while the input
        // equals it exactly, so the first edit puts the normal rules back.
        if (!m_strProgramText.isEmpty() && strInput == m_strProgramText)
            return Acceptable;
        return QRegularExpressionValidator::validate(strInput, nPos);
    }

private:
    QString m_strProgramText;
};

CFieldEdit::CFieldEdit(ID3V1_FIELD field, QWidget* pParent) : QLineEdit(pParent)
{
    const bool bDigits = field == FIELD_YEAR || field == FIELD_TRACK;
    // QRegularExpressionValidator matches the whole input. A limit of 4, for example, gives
    // "[0-9]{0,4}" for Year and Track and ".{0,4}" for other fields.
    const QString strRule = QStringLiteral("%1{0,%2}")
                                .arg(bDigits ? QStringLiteral("[0-9]") : QStringLiteral("."))
                                .arg(GetFieldTextLimit(field));
    m_pValidator = new CFieldValidator(QRegularExpression(strRule), this);
    setValidator(m_pValidator);
    if (bDigits)
        setAlignment(Qt::AlignRight);
    connect(this, &QLineEdit::textChanged, this, &CFieldEdit::OnTextChanged);
}

void CFieldEdit::SetValue(const QString& strValue, bool bPlaceholder)
{
    // A placeholder leaves the text empty; the value itself goes to ShowPlaceholder below.
    const QString strText = bPlaceholder ? QString() : strValue;
    // A value shown again unchanged is no new text of the program's: what it was stays.
    if (strText != text())
    {
        // The exemption is set before setText, so any check of the new text already accepts it.
        m_pValidator->SetProgramText(strText);
        setText(strText);
    }
    // This runs after setText on purpose. If setText ended a placeholder, OnTextChanged remembered
    // it, and this clear keeps that placeholder from coming back when the user later empties the
    // program's text.
    m_strEditedPlaceholder.clear();
    ShowPlaceholder(bPlaceholder ? strValue : QString());
}

QString CFieldEdit::GetValue() const
{
    return HoldsPlaceholder() ? m_strPlaceholder : text();
}

bool CFieldEdit::IsValueValid() const
{
    return HoldsPlaceholder() || hasAcceptableInput();
}

void CFieldEdit::keyPressEvent(QKeyEvent* pEvent)
{
    // Deleting the placeholder leaves the field empty: an empty value for every file.
    if (HoldsPlaceholder() && !isReadOnly() &&
        (pEvent->key() == Qt::Key_Backspace || pEvent->key() == Qt::Key_Delete))
    {
        m_strEditedPlaceholder.clear();
        ShowPlaceholder(QString());
        pEvent->accept();
        return;
    }
    QLineEdit::keyPressEvent(pEvent);
}

void CFieldEdit::OnTextChanged(const QString& strText)
{
    // The first non-empty text ends the placeholder state but remembers the placeholder, so the
    // field can go back to it.
    if (!strText.isEmpty() && HoldsPlaceholder())
    {
        // The new text is the value from now on.
        m_strEditedPlaceholder = m_strPlaceholder;
        ShowPlaceholder(QString());
    }
    else if (strText.isEmpty() && !HoldsPlaceholder() && !m_strEditedPlaceholder.isEmpty())
    {
        // Emptying the text restores the remembered placeholder, unless the user had deleted it.
        ShowPlaceholder(m_strEditedPlaceholder);
    }
}

void CFieldEdit::ShowPlaceholder(const QString& strPlaceholder)
{
    m_strPlaceholder = strPlaceholder;
    setPlaceholderText(strPlaceholder);
}
