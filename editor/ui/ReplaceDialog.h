// CReplaceDialog: "Replace", pairs of find and replace texts applied in order to the chosen
// fields of the selected files (and their names): plain text or regular expressions with groups,
// with or without matching case, anywhere or as whole words only.
#pragma once

#include "editor/ui/BatchDialog.h"

class CBatchFieldBoxes;
class QCheckBox;
class QTableWidget;

class CReplaceDialog : public CBatchDialog
{
    Q_OBJECT

public:
    // How many pairs the table offers.
    static constexpr int PAIR_COUNT = 4;

    explicit CReplaceDialog(QWidget* pParent = nullptr);

protected:
    QString ComputeNewValues() override;

private:
    CBatchFieldBoxes* m_pFields = nullptr;
    QTableWidget* m_pPairs = nullptr;
    QCheckBox* m_pRegex = nullptr;
    QCheckBox* m_pMatchCase = nullptr;
    QCheckBox* m_pWholeWords = nullptr;
};
