/*
 * Builds each file's track text in two passes. The first counts files per key (the folder, or one
 * shared empty key), so that totals are known before any text is made. The second hands out
 * consecutive numbers per key.
 */
#include "editor/TrackNumbering.h"

#include <algorithm>
#include <map>
#include <string>

namespace
{

CString Padded(int nValue, int nWidth)
{
    std::string str = std::to_string(nValue);
    if (static_cast<int>(str.size()) < nWidth)
        str.insert(0, static_cast<size_t>(nWidth) - str.size(), '0');
    return CString::FromUtf8(str);
}

} // namespace

std::vector<CString> NumberTracks(const std::vector<CString>& arrFolders,
                                  const tagNUMBEROPTIONS& options)
{
    const int nStart = std::clamp(options.nStart, 1, 999);

    // Files counted per folder, or the whole run as one group under an empty key.
    std::map<CString, int> mapCount;
    for (const CString& strFolder : arrFolders)
        ++mapCount[options.bRestartPerFolder ? strFolder : CString()];
    std::map<CString, int> mapNext;

    std::vector<CString> arrTexts;
    arrTexts.reserve(arrFolders.size());
    for (const CString& strFolder : arrFolders)
    {
        const CString strKey = options.bRestartPerFolder ? strFolder : CString();
        const int nTotal = nStart - 1 + mapCount[strKey];
        // try_emplace starts a key at nStart the first time, and the post-increment advances it.
        const int nNumber = mapNext.try_emplace(strKey, nStart).first->second++;

        // With nStart 1 and 12 files, the total is 12 and the width is 2, giving "01/12". A total
        // of 120 gives width 3 and "001".
        const int nWidth =
            options.bLeadingZero ? std::max(2, static_cast<int>(std::to_string(nTotal).size())) : 0;
        CString strText = Padded(nNumber, nWidth);
        if (options.bWithTotal)
            strText += u'/' + Padded(nTotal, nWidth);
        arrTexts.push_back(strText);
    }
    return arrTexts;
}
