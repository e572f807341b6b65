// The check boxes of the fields a text repair (Convert Case, Replace) works on: Title, Artist,
// Album, Album Artist, Comment, Genre and the file name.
#pragma once

#include "editor/BatchFields.h"

#include <QGroupBox>

#include <vector>

class QCheckBox;

class CBatchFieldBoxes : public QGroupBox
{
    Q_OBJECT

public:
    // Title ticked at first.
    explicit CBatchFieldBoxes(QWidget* pParent = nullptr);

    // The ticked fields, in their order.
    std::vector<EBatchField> GetFields() const;

signals:
    void FieldsChanged();

private:
    std::vector<std::pair<EBatchField, QCheckBox*>> m_boxes;
};
