/*
 * Orders a folder's listed entries so that "." and ".." come before every other name. Each of the
 * two groups is then sorted on its own by its upper-cased UTF-16 units, and names that are equal
 * in that form are ordered by their exact units. Keys are built once per entry. An index array is
 * sorted against them, and the entries are then moved into their new order.
 */
#include "browser/FolderEntries.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <numeric>
#include <string>
#include <utility>

namespace
{

bool IsDots(const tagFOLDERENTRY& entry)
{
    return entry.strName == u"." || entry.strName == u"..";
}

// Each name is upper-cased once, not at every comparison: a folder of many files is listed per
// load.
void SortByName(std::vector<tagFOLDERENTRY>::iterator itFirst,
                std::vector<tagFOLDERENTRY>::iterator itLast)
{
    const size_t nCount = static_cast<size_t>(itLast - itFirst);
    std::vector<std::u16string> keys;
    keys.reserve(nCount);
    for (auto it = itFirst; it != itLast; ++it)
    {
        std::u16string key = it->strName.str();
        for (char16_t& ch : key)
            ch = ToUpperCase(ch);
        keys.push_back(std::move(key));
    }
    // Sorting indices instead of entries keeps each key paired with its entry, so every entry is
    // moved only once, after the sort.
    std::vector<size_t> order(nCount);
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b)
              {
                  if (keys[a] != keys[b])
                      return keys[a] < keys[b];
                  // Names equal once upper-cased, such as "a.mp3" and "A.mp3", fall back to exact
                  // units, so "A.mp3" (0x41) sorts before "a.mp3" (0x61).
                  return itFirst[static_cast<std::ptrdiff_t>(a)].strName.str() <
                         itFirst[static_cast<std::ptrdiff_t>(b)].strName.str();
              });
    std::vector<tagFOLDERENTRY> sorted;
    sorted.reserve(nCount);
    for (const size_t n : order)
        sorted.push_back(std::move(itFirst[static_cast<std::ptrdiff_t>(n)]));
    std::move(sorted.begin(), sorted.end(), itFirst);
}

} // namespace

void SortFolderEntries(std::vector<tagFOLDERENTRY>& entries)
{
    // The partition is stable, so the dot entries keep their listed order until they are sorted;
    // that sort puts "." before "..".
    const auto itNames = std::stable_partition(entries.begin(), entries.end(), IsDots);
    SortByName(entries.begin(), itNames);
    SortByName(itNames, entries.end());
}
