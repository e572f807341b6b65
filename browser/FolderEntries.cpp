#include "browser/FolderEntries.h"

#include <algorithm>
#include <iterator>

namespace
{

bool NameLess(const tagFOLDERENTRY& a, const tagFOLDERENTRY& b)
{
    const std::u16string& sa = a.strName.str();
    const std::u16string& sb = b.strName.str();
    const size_t n = std::min(sa.size(), sb.size());
    for (size_t i = 0; i < n; ++i)
    {
        const char16_t ca = ToUpperCase(sa[i]);
        const char16_t cb = ToUpperCase(sb[i]);
        if (ca != cb)
            return ca < cb;
    }
    if (sa.size() != sb.size())
        return sa.size() < sb.size();
    return sa < sb;
}

bool IsDots(const tagFOLDERENTRY& entry)
{
    return entry.strName == u"." || entry.strName == u"..";
}

} // namespace

void SortFolderEntries(std::vector<tagFOLDERENTRY>& entries)
{
    const auto itNames = std::stable_partition(entries.begin(), entries.end(), IsDots);
    std::sort(entries.begin(), itNames, NameLess);
    std::sort(itNames, entries.end(), NameLess);
}
