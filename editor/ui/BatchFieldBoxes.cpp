/*
 * Makes one check box per FIELD_BOXES entry, in table order, four to a row. Only Title starts
 * ticked. Every toggle re-emits FieldsChanged, and GetFields returns the ticked fields in table
 * order.
 */
#include "editor/ui/BatchFieldBoxes.h"

#include <QCheckBox>
#include <QGridLayout>

namespace
{

// A check box's field, its label with the '&' mnemonic, and its object name.
struct tagFIELDBOX
{
    EBatchField field;
    const char* pszText;
    const char* pszName;
};

constexpr tagFIELDBOX FIELD_BOXES[] = {
    {BATCH_TITLE, "T&itle", "FieldTitle"},
    {BATCH_ARTIST, "&Artist", "FieldArtist"},
    {BATCH_ALBUM, "Al&bum", "FieldAlbum"},
    {BATCH_ALBUM_ARTIST, "Album Arti&st", "FieldAlbumArtist"},
    {BATCH_COMMENT, "Co&mment", "FieldComment"},
    {BATCH_GENRE, "&Genre", "FieldGenre"},
    {BATCH_FILENAME, "&File name", "FieldFileName"},
};

} // namespace

CBatchFieldBoxes::CBatchFieldBoxes(QWidget* pParent) : QGroupBox(QStringLiteral("Fields"), pParent)
{
    auto* pLayout = new QGridLayout(this);
    int n = 0;
    for (const tagFIELDBOX& box : FIELD_BOXES)
    {
        auto* pBox = new QCheckBox(QString::fromLatin1(box.pszText), this);
        pBox->setObjectName(QString::fromLatin1(box.pszName));
        pBox->setChecked(box.field == BATCH_TITLE);
        // Seven boxes fill row 0 at columns 0-3 and row 1 at columns 0-2, so File name sits at (1,
        // 2).
        pLayout->addWidget(pBox, n / 4, n % 4);
        ++n;
        m_boxes.emplace_back(box.field, pBox);
        // The signal is forwarded on every toggle, including toggles made by code.
        connect(pBox, &QCheckBox::toggled, this, &CBatchFieldBoxes::FieldsChanged);
    }
}

std::vector<EBatchField> CBatchFieldBoxes::GetFields() const
{
    std::vector<EBatchField> arrFields;
    for (const auto& [field, pBox] : m_boxes)
    {
        // Unticked boxes are skipped. With none ticked, the list is empty.
        if (pBox->isChecked())
            arrFields.push_back(field);
    }
    return arrFields;
}
