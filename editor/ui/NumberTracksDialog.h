// CNumberTracksDialog: "Number Tracks", the selected files numbered in list order from a start
// value, as "n" or "n/total", with or without a leading zero, optionally from the start again in
// each folder.
#pragma once

#include "editor/ui/BatchDialog.h"

class QCheckBox;
class QSpinBox;

class CNumberTracksDialog : public CBatchDialog
{
    Q_OBJECT

public:
    explicit CNumberTracksDialog(QWidget* pParent = nullptr);

protected:
    QString ComputeNewValues() override;

private:
    QSpinBox* m_pStart = nullptr;
    QCheckBox* m_pTotal = nullptr;
    QCheckBox* m_pLeadingZero = nullptr;
    QCheckBox* m_pRestart = nullptr;
};
