/*
 * Shows an import as a batch preview. SetTable stores the heading map and one row per file (in
 * m_files order), sets the preview columns to the map's fields and writes the counts into the
 * status. ComputeNewValues applies each file's row, and a file without a row stays unchanged.
 */
#include "editor/ui/ImportDialog.h"

#include "browser/ui/QtString.h"

CImportDialog::CImportDialog(QWidget* pParent)
    : CBatchDialog(QStringLiteral("Import"), QStringLiteral("Import"), pParent)
{
}

void CImportDialog::SetTable(const CString& strName, const tagIMPORTMAP& map,
                             std::vector<CsvRow> arrRows, size_t nNamingRows, size_t nMatchedRows)
{
    m_map = map;
    m_arrRows = std::move(arrRows);
    SetPreviewFields(m_map.GetFields());
    // For example, 5 naming rows with 3 matched give "name.csv: 3 of 5 rows name listed files."
    SetStatusIntro(nNamingRows == 1 ? QStringLiteral("%1: %2 of 1 row names a listed file.")
                                          .arg(ToQString(strName))
                                          .arg(nMatchedRows)
                                    : QStringLiteral("%1: %2 of %3 rows name listed files.")
                                          .arg(ToQString(strName))
                                          .arg(nMatchedRows)
                                          .arg(nNamingRows));
}

QString CImportDialog::ComputeNewValues()
{
    for (size_t i = 0; i < m_files.size(); ++i)
    {
        // Files past the end of the rows keep their before values.
        if (i < m_arrRows.size())
            ApplyImportRow(m_map, m_arrRows[i], m_files[i]);
        else
            m_files[i].after = m_files[i].before;
    }
    // An import has no options that could leave the user something to fix.
    return QString();
}
