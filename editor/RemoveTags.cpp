/*
 * Removes the selected tags from each record's file in turn and returns the records that changed.
 * Each file is opened in its own block and may be registered with the change collector before the
 * removal. It is reported to the collector after a success. The block's end destroys the file
 * object before the record is read again. A file that does not open or does not change adds a
 * message and is skipped.
 */
#include "editor/RemoveTags.h"

#include "browser/DiagnosticMessages.h"
#include "browser/FileAssocData.h"
#include "browser/FileChange.h"
#include "editor/TagWriting.h"
#include "res/StringTable.h"
#include "tags/file/MpegFile.h"

std::vector<CFileAssocData*> RemoveRecordTags(const std::vector<CFileAssocData*>& arrRecords,
                                              UINT nFlags, CDiagnosticMessages* pDiag,
                                              CFileChange* pChange, UINT nTagCodePage)
{
    std::vector<CFileAssocData*> arrChanged;
    for (CFileAssocData* pRecord : arrRecords)
    {
        if (!pRecord)
            continue;
        const CString strPath = pRecord->GetFullPath();
        BOOL bRemoved = FALSE;
        CString strCause;
        {
            Tags::CMpegFile file(strPath, FALSE, nTagCodePage);
            // -1 means no undo entry: there is no collector, the file did not open, or no tag is
            // selected.
            const int nKey = pChange && file.m_hFile != INVALID_HANDLE_VALUE && nFlags != 0
                                 ? pChange->KeepTags(file)
                                 : -1;
            bRemoved = file.m_hFile != INVALID_HANDLE_VALUE && TryRemoveTags(file, nFlags);
            if (bRemoved && nKey >= 0)
                pChange->TagsWritten(nKey, file);
            strCause = file.GetFailureText();
        }
        if (!bRemoved)
        {
            if (pDiag)
                pDiag->AddMessage(Res::FormatWriteFailure(strPath, strCause));
            continue;
        }
        // A record whose file cannot be read again keeps its place with emptied fields.
        pRecord->Reload(nTagCodePage);
        arrChanged.push_back(pRecord);
    }
    return arrChanged;
}
