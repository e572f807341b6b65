// CFieldEdit: the edit of one ID3v1 text field of the tag editors. It keeps the field's typing
// rules (a length limit; digits only in Year and Track) for whatever the user does, and it can
// hold a placeholder ("<Keep>", "<Copy from ID3v2>") as a state rather than as text: the field
// is then empty and shows the placeholder greyed, so that what the user types, pastes or drops
// is the whole new value, never appended to the placeholder. The first change of the text ends
// the state; the text emptied again (deleted, undone) brings the placeholder back, so a slip
// does not empty the field in every file. Backspace or Delete on the placeholder itself leave
// an empty value.
#pragma once

#include "editor/ID3v1Fields.h"

#include <QLineEdit>

class CFieldValidator;

class CFieldEdit : public QLineEdit
{
    Q_OBJECT

public:
    CFieldEdit(ID3V1_FIELD field, QWidget* pParent = nullptr);

    // Shows a value the program set: a placeholder as the field's state, any other text as the
    // field's text. Such a text is kept even when it breaks the typing rules (a tag may hold
    // what could not be typed); typing must then turn it into a valid one.
    void SetValue(const QString& strValue, bool bPlaceholder);
    // The placeholder while the field holds one, otherwise the text.
    QString GetValue() const;
    bool HoldsPlaceholder() const { return !m_strPlaceholder.isEmpty(); }
    // FALSE when the text breaks the typing rules and is not the text the program set.
    bool IsValueValid() const;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void OnTextChanged(const QString& strText);
    void ShowPlaceholder(const QString& strPlaceholder);

    QString m_strPlaceholder;
    // The placeholder the field held before the user's text; empty once the user deleted it.
    QString m_strEditedPlaceholder;
    CFieldValidator* m_pValidator = nullptr;
};
