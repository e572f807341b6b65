/*
 * Builds the shared frame of the batch dialogs: a layout for the subclass's options on top, then a
 * status line, a preview table and OK/Cancel. The preview model reads m_files, and only for the
 * duration of exec. UpdatePreview asks the subclass's ComputeNewValues for new values and
 * refreshes the table. It also sets the status text and enables OK only when the options are
 * usable and some file changes.
 */
#include "editor/ui/BatchDialog.h"

#include "editor/ui/BatchPreviewModel.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

CBatchDialog::CBatchDialog(const QString& strTitle, const QString& strName, QWidget* pParent)
    : QDialog(pParent)
{
    setObjectName(strName);
    setWindowTitle(strTitle);

    m_pOptions = new QVBoxLayout;
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("Status"));
    m_pStatus->setTextFormat(Qt::PlainText);
    auto* pPreviewLabel = new QLabel(QStringLiteral("Pre&view:"), this);
    m_pModel = new CBatchPreviewModel(this);
    m_pPreview = new QTableView(this);
    m_pPreview->setObjectName(QStringLiteral("Preview"));
    m_pPreview->setModel(m_pModel);
    m_pPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pPreview->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pPreview->setWordWrap(false);
    m_pPreview->verticalHeader()->hide();
    m_pPreview->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pPreview->horizontalHeader()->setStretchLastSection(true);
    pPreviewLabel->setBuddy(m_pPreview);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOK = pButtons->button(QDialogButtonBox::Ok);
    m_pOK->setObjectName(QStringLiteral("IDOK"));
    pButtons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(m_pOptions);
    pLayout->addWidget(m_pStatus);
    pLayout->addWidget(pPreviewLabel);
    pLayout->addWidget(m_pPreview, 1);
    pLayout->addWidget(pButtons);
    resize(820, 480);
}

CBatchDialog::~CBatchDialog() = default;

// Files are attached before OnInitDialog so that any preview it triggers reads them. They are
// detached after the run so the model holds no pointer into m_files once the command takes the
// files back.
int CBatchDialog::exec()
{
    m_pModel->SetFiles(&m_files);
    OnInitDialog();
    UpdatePreview();
    // The widths are fitted here because the dialog is not yet visible, and UpdatePreview fits
    // them only while it is.
    FitColumns();
    const int nResult = QDialog::exec();
    m_pModel->SetFiles(nullptr);
    return nResult;
}

void CBatchDialog::SetPreviewFields(const std::vector<EBatchField>& arrFields)
{
    // Widths are refitted, at the next UpdatePreview, only when SetFields reports a change.
    if (m_pModel->SetFields(arrFields))
        m_bFitColumns = true;
}

void CBatchDialog::FitColumns()
{
    // Wide enough for the usual values, none taking the whole width.
    m_pPreview->resizeColumnsToContents();
    // Each column is capped at 240 pixels: content needing 400 gets 240, while 100 keeps 100.
    for (int i = 0; i < m_pModel->columnCount(); ++i)
        m_pPreview->setColumnWidth(i, std::min(m_pPreview->columnWidth(i), 240));
}

void CBatchDialog::UpdatePreview()
{
    // An empty text means the options are usable.
    const QString strProblem = ComputeNewValues();
    if (!strProblem.isEmpty())
    {
        // Options that cannot be used change nothing.
        for (tagBATCHFILE& file : m_files)
            file.after = file.before;
    }
    // The count is taken after the reset, so it is 0 whenever there is a problem.
    const auto nChanged = std::count_if(m_files.begin(), m_files.end(),
                                        [](const tagBATCHFILE& file) { return file.IsChanged(); });
    m_pModel->Refresh();
    // Before the dialog is shown, exec does the fitting, so the flag is cleared either way.
    if (m_bFitColumns && isVisible())
        FitColumns();
    m_bFitColumns = false;
    QString strStatus;
    if (!strProblem.isEmpty())
        strStatus = strProblem;
    else if (nChanged == 0)
        strStatus = QStringLiteral("No file changes.");
    else
        strStatus = QStringLiteral("%1 of %2 files change.").arg(nChanged).arg(m_files.size());
    // The intro line, if any, goes above the problem or the count.
    m_pStatus->setText(
        m_strStatusIntro.isEmpty() ? strStatus : m_strStatusIntro + QLatin1Char('\n') + strStatus);
    // For example, 3 of 10 files changing with no problem enables OK, while 0 changing disables
    // it.
    m_pOK->setEnabled(strProblem.isEmpty() && nChanged > 0);
}
