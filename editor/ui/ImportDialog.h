// CImportDialog: "Import", the listed files a table names with the values its row gives them.
// No options: the preview shows the fields the table has, the status the table's name and how
// many of its rows name listed files.
#pragma once

#include "editor/CsvImport.h"
#include "editor/ui/BatchDialog.h"

class CImportDialog : public CBatchDialog
{
    Q_OBJECT

public:
    explicit CImportDialog(QWidget* pParent = nullptr);

    // The table: its file's name, how its headings map, the row of each of m_files (in the same
    // order), and the counts of the rows that name files and of those that name listed ones.
    void SetTable(const CString& strName, const tagIMPORTMAP& map, std::vector<CsvRow> arrRows,
                  size_t nNamingRows, size_t nMatchedRows);

protected:
    QString ComputeNewValues() override;

private:
    tagIMPORTMAP m_map;
    std::vector<CsvRow> m_arrRows;
};
