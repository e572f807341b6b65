// Number Tracks: the track texts of a run of files in list order, from a first number, with or
// without the total, padded with zeros or not, counted over the whole run or per folder.
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <vector>

struct tagNUMBEROPTIONS
{
    int nStart = 1;            // the first number (1 to 999)
    BOOL bWithTotal = FALSE;   // "n/total"
    BOOL bLeadingZero = FALSE; // n (and the total) padded with zeros to the width of the total,
                               // at least 2 digits
    BOOL bRestartPerFolder = FALSE; // each folder's files numbered from nStart on their own
};

// The track texts of files in list order, given each file's folder (compared exactly): "1".."n",
// or "1/12", "01/12". The total is the last number given in the run (nStart - 1 + the number of
// files, of the folder's files when restarting per folder). Files of one folder need not be
// adjacent in the list: with bRestartPerFolder a folder's numbering continues where its last file
// left off. A first number outside 1 to 999 is taken as the nearest of the two.
std::vector<CString> NumberTracks(const std::vector<CString>& arrFolders,
                                  const tagNUMBEROPTIONS& options);
