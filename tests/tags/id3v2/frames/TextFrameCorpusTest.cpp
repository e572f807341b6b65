/*
 * Walks every regular file under the corpus directory, except .md files, and treats slices of each
 * file as frame bodies. Slices start every 13 bytes within the first 16384 bytes and are at most
 * 257 bytes long. Each slice goes through several readers: a TCON text frame is parsed, has its
 * genres converted, is rewritten in UTF-16 and is read twice more. A TXXX user text frame is
 * parsed and its text fetched, and an unknown frame must render the slice unchanged.
 * DecodeTerminatedString must not claim to consume more than it was given, for encodings 0 to 4.
 */
#include "base/CodePage.h"
#include "tags/file/RenderBuffer.h"
#include "tags/id3v2/GenreConversion.h"
#include "tags/id3v2/ID3v2Strings.h"
#include "tags/id3v2/frames/TextFrame.h"
#include "tags/id3v2/frames/UnknowFrame.h"
#include "tags/id3v2/frames/UserTextFrame.h"

#include "fixtures/FileBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using Tags::CRenderBuffer;
using namespace Tags::ID3v2Tag;
namespace fs = std::filesystem;

namespace
{

// Renders a frame into a fresh CRenderBuffer and returns the bytes it collected.
std::vector<BYTE> RenderBody(const CFrame& frame)
{
    CRenderBuffer buffer;
    frame.Render(buffer);
    return buffer.GetBytes();
}

} // namespace

// Real files, many damaged, read as frame bodies at many offsets: every slice parses, and text
// rewritten in UTF-16 reads back stable.
TEST(TextFrameCorpus, EverySliceParsesAndRewritesStably)
{
    const fs::path root(TW_CORPUS_DIR);
    ASSERT_TRUE(fs::is_directory(root));
    size_t nFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        if (!entry.is_regular_file() || entry.path().extension() == ".md")
        {
            continue;
        }
        ++nFiles;
        const Fixtures::Bytes bytes = Fixtures::ReadFileBytes(entry.path());
        // Only the first 16 KiB of each file is sliced, so large files do not dominate the run
        // time.
        const size_t nEnd = std::min<size_t>(bytes.size(), 16384);
        for (size_t nOffset = 0; nOffset < nEnd; nOffset += 13)
        {
            const BYTE* pBody = bytes.data() + nOffset;
            // Near the end of the file the slice shrinks to the bytes that remain.
            const UINT nLength = static_cast<UINT>(std::min<size_t>(bytes.size() - nOffset, 257));

            CTextFrame text("TCON", 4);
            text.Parse(pBody, nLength, CodePage::CConverter());
            ConvertGenres(text);
            text.SetTextEncoding(TEXT_ENCODING_UTF16);
            const std::vector<BYTE> once = RenderBody(text);
            CTextFrame reread("TCON", 4);
            reread.Parse(once.data(), static_cast<UINT>(once.size()), CodePage::CConverter());
            const std::vector<BYTE> twice = RenderBody(reread);
            CTextFrame again("TCON", 4);
            again.Parse(twice.data(), static_cast<UINT>(twice.size()), CodePage::CConverter());
            // The first rewrite may change the values, through genre conversion and the encoding
            // switch, so stability is required only from the first rewrite to the second.
            EXPECT_EQ(again.m_values, reread.m_values) << entry.path() << " @" << nOffset;

            CUserTextFrame user;
            user.Parse(pBody, nLength, CodePage::CConverter());
            (void)user.GetText();

            CUnknowFrame unknown("XXXX", 4);
            unknown.Parse(pBody, nLength, CodePage::CConverter());
            // An unknown frame must keep its body byte for byte, whatever the bytes are.
            EXPECT_EQ(RenderBody(unknown), std::vector<BYTE>(pBody, pBody + nLength));

            // Encoding 4 lies one past the defined 0 to 3 and is included, so the decoder meets an
            // encoding it has no case for.
            for (int nEncoding = 0; nEncoding < 5; ++nEncoding)
            {
                CString str;
                EXPECT_LE(DecodeTerminatedString(pBody, nLength, str, nEncoding), nLength);
            }
        }
    }
    // This guards against an empty corpus passing without checking anything.
    EXPECT_GT(nFiles, 0U);
}
