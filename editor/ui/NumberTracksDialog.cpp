/*
 * Numbers the tracks of the batch files. The options are a start value, a total, a leading zero
 * and a restart in each folder, and any change reruns the preview. The preview shows only the
 * track field. ComputeNewValues gives NumberTracks one folder per file, in file order, and writes
 * the resulting text only into files that were read.
 */
#include "editor/ui/NumberTracksDialog.h"

#include "base/Path.h"
#include "editor/TrackNumbering.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

CNumberTracksDialog::CNumberTracksDialog(QWidget* pParent)
    : CBatchDialog(QStringLiteral("Number Tracks"), QStringLiteral("NumberTracks"), pParent)
{
    m_pStart = new QSpinBox(this);
    m_pStart->setObjectName(QStringLiteral("Start"));
    // Tracks start anywhere from 1 to 999.
    m_pStart->setRange(1, 999);
    m_pStart->setValue(1);
    auto* pStartLabel = new QLabel(QStringLiteral("&Start at:"), this);
    pStartLabel->setBuddy(m_pStart);
    m_pTotal = new QCheckBox(QStringLiteral("Add the &total (3/12)"), this);
    m_pTotal->setObjectName(QStringLiteral("Total"));
    m_pTotal->setChecked(true);
    m_pLeadingZero = new QCheckBox(QStringLiteral("&Leading zero (03)"), this);
    m_pLeadingZero->setObjectName(QStringLiteral("LeadingZero"));
    m_pRestart = new QCheckBox(QStringLiteral("&Restart in each folder"), this);
    m_pRestart->setObjectName(QStringLiteral("Restart"));

    auto* pStartRow = new QHBoxLayout;
    pStartRow->addWidget(pStartLabel);
    pStartRow->addWidget(m_pStart);
    pStartRow->addStretch(1);
    GetOptionsLayout()->addLayout(pStartRow);
    GetOptionsLayout()->addWidget(m_pTotal);
    GetOptionsLayout()->addWidget(m_pLeadingZero);
    GetOptionsLayout()->addWidget(m_pRestart);
    // The preview always has the same single field, so it is set once here.
    SetPreviewFields({BATCH_TRACK});

    // The signals are connected after every control has its starting value, so setting those
    // values runs no preview.
    connect(m_pStart, &QSpinBox::valueChanged, this, &CNumberTracksDialog::UpdatePreview);
    for (QCheckBox* pBox : {m_pTotal, m_pLeadingZero, m_pRestart})
        connect(pBox, &QCheckBox::toggled, this, &CNumberTracksDialog::UpdatePreview);
}

QString CNumberTracksDialog::ComputeNewValues()
{
    tagNUMBEROPTIONS options;
    options.nStart = m_pStart->value();
    options.bWithTotal = m_pTotal->isChecked();
    options.bLeadingZero = m_pLeadingZero->isChecked();
    options.bRestartPerFolder = m_pRestart->isChecked();
    // One folder per file, in the order of m_files, so arrTracks[i] belongs to m_files[i].
    std::vector<CString> arrFolders;
    for (const tagBATCHFILE& file : m_files)
        arrFolders.push_back(Path::GetFolder(file.strPath));
    const std::vector<CString> arrTracks = NumberTracks(arrFolders, options);
    // The loop stops at the shorter of the two lists.
    for (size_t i = 0; i < m_files.size() && i < arrTracks.size(); ++i)
    {
        // Reset to the before values first; a file that was not read keeps its old track.
        m_files[i].after = m_files[i].before;
        if (m_files[i].bRead)
            m_files[i].after[BATCH_TRACK] = arrTracks[i];
    }
    return QString();
}
