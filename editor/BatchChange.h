// A bulk repair carried out: the files whose values it changes get their tags written through
// the multi-file write loop, then those whose name it changes are renamed, all recorded as one
// change for Undo.
#pragma once

#include "base/BusyState.h"
#include "base/String.h"
#include "base/Types.h"
#include "editor/BatchFields.h"
#include "editor/TagWriting.h"

#include <vector>

class CDiagnosticMessages;
class CFileChange;

// One file of a bulk repair: where it is, its values as read and the values it is to have.
struct tagBATCHFILE
{
    CString strPath;
    tagBATCHVALUES before;
    tagBATCHVALUES after;
    // FALSE for a file that could not be read: it is shown, never written.
    BOOL bRead = FALSE;

    BOOL IsChanged() const { return bRead && !(before == after); }
};

// Reads each file's values into before and after (equal), inside the busy state: the status
// text names the file (string 141) and Esc stops the reading (FALSE: the files not reached are
// left unread). A file that cannot be read is reported in pDiag (string 140).
BOOL ReadBatchFiles(std::vector<tagBATCHFILE>& arrFiles, IBusyState& busy,
                    CDiagnosticMessages* pDiag, UINT nTagCodePage = CP_ACP);

// Writes the changed files: their tag fields first (the write loop: status text per file, Esc
// between files, failures reported in pDiag), then their names. A new name keeps the file's
// extension and folder; a blank one, one holding a character no file name may hold, or one
// another file has, leaves the file under its old name and is reported. A renamed file's
// strPath becomes its new path. Everything done is recorded in pChange. FALSE when Esc stopped
// it: the files before stay written, the rest are not touched.
BOOL ApplyBatchChanges(std::vector<tagBATCHFILE>& arrFiles, const tagTAGOPTIONS& options,
                       IBusyState& busy, CDiagnosticMessages* pDiag, CFileChange* pChange);
