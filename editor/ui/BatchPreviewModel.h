// The preview of a bulk repair: one row per file, its name and, for each field the repair works
// on, the value it has and the value it will get. A file that does not change is greyed; a
// value that changes is bold on a marked background.
#pragma once

#include "editor/BatchChange.h"

#include <QAbstractTableModel>

#include <vector>

class CBatchPreviewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CBatchPreviewModel(QObject* pParent = nullptr);

    // The files shown (borrowed from the dialog that owns them and the model) and the fields.
    void SetFiles(const std::vector<tagBATCHFILE>* pFiles);
    // TRUE when they differ from those shown before.
    bool SetFields(const std::vector<EBatchField>& arrFields);
    // After the new values were computed again.
    void Refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int nRole) const override;
    QVariant headerData(int nSection, Qt::Orientation orientation,
                        int nRole = Qt::DisplayRole) const override;

private:
    const std::vector<tagBATCHFILE>* m_pFiles = nullptr;
    std::vector<EBatchField> m_arrFields;
};
