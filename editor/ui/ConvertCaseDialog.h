// CConvertCaseDialog: "Convert Case", the chosen fields of the selected files (and their names)
// in lower case, UPPER CASE, Title Case or Sentence case, with words kept as written, the
// characters after which a word starts, and words with inner capitals left alone.
#pragma once

#include "editor/ui/BatchDialog.h"

class CBatchFieldBoxes;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class CConvertCaseDialog : public CBatchDialog
{
    Q_OBJECT

public:
    explicit CConvertCaseDialog(QWidget* pParent = nullptr);

protected:
    QString ComputeNewValues() override;

private:
    CBatchFieldBoxes* m_pFields = nullptr;
    QRadioButton* m_pModes[4] = {};
    QLineEdit* m_pKeptWords = nullptr;
    QLineEdit* m_pWordStarts = nullptr;
    QCheckBox* m_pInnerCapitals = nullptr;
};
