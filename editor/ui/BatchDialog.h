// CBatchDialog: the frame of the bulk repairs' dialogs (Convert Case, Replace, Number Tracks,
// Import). A repair's options above, the preview of every file's old and new values below, kept
// up to date as the options change; OK only while the options are valid and some file changes.
// The dialog owns the files while it runs; the command takes them back after OK.
#pragma once

#include "editor/BatchChange.h"

#include <QDialog>
#include <QString>

#include <vector>

class CBatchPreviewModel;
class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;

class CBatchDialog : public QDialog
{
    Q_OBJECT

public:
    // strTitle: the window title; strName: the object name the dialog's controls are found by.
    CBatchDialog(const QString& strTitle, const QString& strName, QWidget* pParent = nullptr);
    ~CBatchDialog() override;

    int exec() override;
    int DoModal() { return exec(); }

    // The files in list order, read before the run; after OK their new values.
    std::vector<tagBATCHFILE> m_files;

protected:
    // Where a repair puts its option controls, above the preview.
    QVBoxLayout* GetOptionsLayout() const { return m_pOptions; }
    // Sets every read file's after from its before by the options as they are; returns why
    // the options cannot be used (shown instead of the count, OK disabled), or an empty text.
    virtual QString ComputeNewValues() = 0;
    // The fields the preview shows; they may change with the options.
    void SetPreviewFields(const std::vector<EBatchField>& arrFields);
    // After an option changed: the new values computed again and shown.
    void UpdatePreview();
    // Once before the run, after the files are set: the controls filled.
    virtual void OnInitDialog() {}
    // A line the status shows above the count of the files that change.
    void SetStatusIntro(const QString& strIntro) { m_strStatusIntro = strIntro; }

private:
    void FitColumns();

    QVBoxLayout* m_pOptions = nullptr;
    QLabel* m_pStatus = nullptr;
    QTableView* m_pPreview = nullptr;
    CBatchPreviewModel* m_pModel = nullptr;
    QPushButton* m_pOK = nullptr;
    // The preview's columns changed: their widths are fitted again once the values are in.
    bool m_bFitColumns = false;
    QString m_strStatusIntro;
};
