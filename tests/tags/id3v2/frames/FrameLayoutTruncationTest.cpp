/*
 * Builds a table of complete ID3v2 frame bodies, each paired with a factory for an empty frame of
 * the class that reads it, and feeds every prefix of every body to a fresh frame. Layouts()
 * supplies the table, and the single test walks it. Each prefix is parsed twice into the same
 * frame, rendered, and the rendering is parsed into another frame whose GetText must match the
 * first frame's.
 */
#include "base/CodePage.h"
#include "tags/id3v2/frames/CommentsFrame.h"
#include "tags/id3v2/frames/PictureFrame.h"
#include "tags/id3v2/frames/PictureFrameV22.h"
#include "tags/id3v2/frames/PlayCounterFrame.h"
#include "tags/id3v2/frames/PopularimeterFrame.h"
#include "tags/id3v2/frames/PrivateFrame.h"
#include "tags/id3v2/frames/TermOfUseFrame.h"
#include "tags/id3v2/frames/UnsynchronizedLyricsFrame.h"
#include "tags/id3v2/frames/UrlLinkFrame.h"
#include "tags/id3v2/frames/UserUrlLinkFrame.h"

#include "FrameLayoutBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace FrameLayout;
using namespace Tags::ID3v2Tag;

namespace
{

// One table entry: the name used in failure messages and to pick the read-back class, a factory
// giving an unparsed frame, and the full body with every field present.
struct Layout
{
    const char* szName;
    std::function<std::unique_ptr<CFrame>()> make;
    Bytes body;
};

// Every layout in every encoding it can hold, with every field present.
std::vector<Layout> Layouts()
{
    std::vector<Layout> layouts;
    // Encoding 9 lies outside 0 to 3 and is given the same two-byte big-endian text and
    // terminators as encoding 2.
    for (BYTE nEncoding : {0, 1, 2, 3, 9})
    {
        // Encodings 1, 2 and 9 end each string with two zero bytes, and the others with one.
        const bool bWide = nEncoding == 1 || nEncoding == 2 || nEncoding == 9;
        const Bytes zero = bWide ? Bytes{0, 0} : Bytes{0};
        const Bytes text =
            nEncoding == 1 ? Utf16(u"Ab") : (bWide ? Bytes{0, 'A', 0, 'b'} : Text("Ab"));
        // APIC body: encoding, MIME type and its single zero, picture type 3, description,
        // terminator, then three picture bytes.
        layouts.push_back({"APIC", [] { return std::make_unique<CPictureFrame>(); },
                           Join({{nEncoding}, Text("image/png"), {0, 3}, text, zero, {1, 2, 3}})});
        layouts.push_back({"PIC",
                           [] {
                               // Built with the same null and zero arguments that PictureFrameTest
                               // uses for an unparsed 2.2 picture frame.
                               return std::make_unique<CPictureFrameV22>(nullptr, 0, nullptr,
                                                                         CodePage::CConverter());
                           },
                           Join({{nEncoding}, Text("PNG"), {3}, text, zero, {1, 2, 3}})});
        // Comments and lyrics share one shape: encoding, three-byte language, description and
        // terminator, then text and terminator.
        layouts.push_back({"COMM", [] { return std::make_unique<CCommentsFrame>(); },
                           Join({{nEncoding}, Text("eng"), text, zero, text, zero})});
        layouts.push_back({"USLT", [] { return std::make_unique<CUnsynchronizedLyricsFrame>(); },
                           Join({{nEncoding}, Text("eng"), text, zero, text, zero})});
        layouts.push_back({"USER", [] { return std::make_unique<CTermOfUseFrame>(); },
                           Join({{nEncoding}, Text("eng"), text, zero})});
        // Only the description follows the encoding; the URL is always single-byte text ended by
        // one zero.
        layouts.push_back({"WXXX", [] { return std::make_unique<CUserUrlLinkFrame>(); },
                           Join({{nEncoding}, text, zero, Text("http://a.test"), {0}})});
    }
    // Layouts without an encoding byte are added once, after the loop.
    layouts.push_back({"WOAR", [] { return std::make_unique<CUrlLinkFrame>("WOAR", 4); },
                       Join({Text("http://a.test"), {0}})});
    // Email and its zero, rating 200, then five counter bytes; the play counter body below reuses
    // the same five bytes.
    layouts.push_back({"POPM", [] { return std::make_unique<CPopularimeterFrame>(); },
                       Join({Text("a@b"), {0, 200, 0, 0, 1, 0, 7}})});
    layouts.push_back(
        {"PCNT", [] { return std::make_unique<CPlayCounterFrame>(); }, {0, 0, 1, 0, 7}});
    // Owner and its zero, then private data that itself contains a zero byte.
    layouts.push_back({"PRIV", [] { return std::make_unique<CPrivateFrame>(); },
                       Join({Text("owner"), {0, 1, 2, 0}})});
    return layouts;
}

} // namespace

// Each prefix of a body is handed over in a buffer of exactly its size, so that a read past the
// end is caught by the address sanitizer; whatever was read renders and parses again.
TEST(FrameLayoutTruncationTest, EveryPrefixOfEveryLayoutIsReadWithinItsBytes)
{
    for (const Layout& layout : Layouts())
    {
        for (size_t n = 0; n <= layout.body.size(); ++n)
        {
            // One byte is allocated for the empty prefix, so that the second Parse gets a real
            // pointer with length zero while the first gets nullptr.
            auto pPrefix = std::make_unique<BYTE[]>(n == 0 ? 1 : n);
            std::copy(layout.body.begin(), layout.body.begin() + static_cast<long>(n),
                      pPrefix.get());
            auto pFrame = layout.make();
            // Parsing the same prefix again into the already filled frame checks that reparsing
            // over existing fields stays within the buffer too.
            pFrame->Parse(n == 0 ? nullptr : pPrefix.get(), static_cast<UINT>(n),
                          CodePage::CConverter());
            pFrame->Parse(pPrefix.get(), static_cast<UINT>(n), CodePage::CConverter());
            const Bytes rendered = RenderBody(*pFrame);
            // Even the empty prefix must render something.
            EXPECT_FALSE(rendered.empty()) << layout.szName << " prefix " << n;

            // The 2.2 picture layout is written as an APIC frame.
            std::unique_ptr<CFrame> pBack = std::strcmp(layout.szName, "PIC") == 0
                                                ? std::make_unique<CPictureFrame>()
                                                : layout.make();
            // Only the GetText output is compared, not the bytes, because a prefix may lose fields
            // that rendering then writes out in full.
            ParseInto(*pBack, rendered);
            EXPECT_EQ(pBack->GetText().ToUtf8(), pFrame->GetText().ToUtf8())
                << layout.szName << " prefix " << n;
            (void)pFrame->Clone()->GetText();
        }
    }
}
