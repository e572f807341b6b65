// A frame list with a frame the reader cannot parse: the tag shows as damaged, the frames after
// the damage are read all the same, and a save keeps them and the bytes that are no frame (in a
// PRIV frame).
#include "ID3v2TagBytes.h"

#include "tags/id3v2/ID3v2.h"
#include "tags/id3v2/frames/PrivateFrame.h"

#include <gtest/gtest.h>

using namespace TagBytes;

namespace
{

// A frame header with any ID and size bytes, and the body.
Bytes RawFrame(std::string_view id, const Bytes& size, const Bytes& body, int nVersion,
               BYTE nStatus = 0)
{
    Bytes frame = Fixtures::BytesOf(id) + size;
    if (nVersion >= 3)
    {
        frame = frame + Bytes{nStatus, 0};
    }
    return frame + body;
}

Bytes SizeBytes(UINT n, int nVersion)
{
    if (nVersion < 3)
    {
        return {BYTE(n >> 16), BYTE(n >> 8), BYTE(n)};
    }
    return nVersion == 3 ? BigEndian32(n) : SyncSafe(n);
}

std::vector<std::string> Texts(const CID3v2& tag)
{
    std::vector<std::string> texts;
    for (const auto& pFrame : tag.m_frames)
    {
        texts.push_back(std::string(pFrame->GetID()) + "=" + pFrame->GetText().ToUtf8());
    }
    return texts;
}

// The bytes kept in the tag's first PRIV frame.
Bytes KeptBytes(const CID3v2& tag)
{
    const auto* pFrame = dynamic_cast<const Tags::ID3v2Tag::CPrivateFrame*>(tag.FindFrame("PRIV"));
    return pFrame != nullptr ? pFrame->m_data : Bytes();
}

} // namespace

TEST(DamagedFramesTest, FramesAfterADamagedFrameAreReadAndSaved)
{
    for (const int v : {2, 3, 4})
    {
        const bool b22 = v == 2;
        const Bytes before = TextFrame(b22 ? "TT2" : "TIT2", "Title", v);
        const Bytes after = TextFrame(b22 ? "TAL" : "TALB", "Album", v) +
                            TextFrame(b22 ? "TP1" : "TPE1", "Artist", v);
        const char* pszBand = b22 ? "TP2" : "TPE2";
        const char* pszBad = b22 ? "tp2" : "tpe2";
        struct Case
        {
            const char* pszCase;
            Bytes damaged;
            // What the damaged frame reads as.
            std::vector<std::string> read;
        };
        std::vector<Case> cases = {
            {"size past the end",
             RawFrame(pszBand, SizeBytes(b22 ? 0xFFFFFF : 0x0FFFFFFF, v), Text(0, "Band"), v),
             {"TPE2=Band"}},
            {"invalid ID",
             RawFrame(pszBad, SizeBytes(5, v), Text(0, "Band"), v),
             {"PRIV=ID3v2 damaged frame"}},
            {"invalid ID and size",
             RawFrame(pszBad, SizeBytes(b22 ? 0xFFFFFF : 0x0FFFFFFF, v), Text(0, "Band"), v),
             {"PRIV=ID3v2 damaged frame"}},
        };
        if (v == 3)
        {
            cases.push_back({"undefined flags",
                             RawFrame(pszBand, SizeBytes(5, v), Text(0, "Band"), v, 0x1F),
                             {"TPE2=Band"}});
        }
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(v) + " " + c.pszCase);
            auto pTag = Parse(v, before + c.damaged + after + Bytes(16, 0));
            EXPECT_FALSE(pTag->m_bValid);
            std::vector<std::string> expected = {"TIT2=Title"};
            expected.insert(expected.end(), c.read.begin(), c.read.end());
            expected.insert(expected.end(), {"TALB=Album", "TPE1=Artist"});
            EXPECT_EQ(expected, Texts(*pTag));
            const bool bKept = pTag->FindFrame("PRIV") != nullptr;
            EXPECT_EQ(bKept ? c.damaged : Bytes(), KeptBytes(*pTag));

            // A save writes every frame, the kept bytes in theirs, as a sound tag.
            pTag->m_pHeader->m_nVersion = v == 3 ? 3 : 4;
            pTag->m_nTextEncoding = 0;
            auto pAgain = Reparse(Render(*pTag));
            EXPECT_EQ(expected, Texts(*pAgain));
            EXPECT_EQ(bKept ? c.damaged : Bytes(), KeptBytes(*pAgain));
            EXPECT_TRUE(pAgain->m_bValid);
        }
    }
}

TEST(DamagedFramesTest, TextInsideABodyIsNoFrameHeader)
{
    // A title whose size runs past the end and whose text names frames; then a picture-like
    // body holding a frame header whose end is followed by no frame.
    const std::string strText = "Songs of TALB and TPE1 fame";
    const Bytes title = RawFrame("TIT2", BigEndian32(0x00FFFFFF), Text(0, strText), 3);
    const Bytes inner = TextFrame("TIT3", "abcde", 3) + Bytes{1, 2, 3, 4, 5, 6};
    const Bytes privateFrame = Frame("PRIV", Fixtures::BytesOf("o") + Bytes{0} + inner, 3);
    const Bytes artist = TextFrame("TPE1", "Artist", 3);
    auto pTag = Parse(3, title + artist + privateFrame);
    EXPECT_EQ((std::vector<std::string>{"TIT2=" + strText, "TPE1=Artist", "PRIV=o"}), Texts(*pTag));
    EXPECT_FALSE(pTag->m_bValid);

    auto pPicture = Parse(
        3, RawFrame("PRIV", BigEndian32(0x00FFFFFF), Fixtures::BytesOf("o") + Bytes{0} + inner, 3));
    EXPECT_EQ((std::vector<std::string>{"PRIV=o"}), Texts(*pPicture));

    // Nothing that could be a frame: the rest is kept as it is.
    Bytes noise(300, 'q');
    auto pNoise = Parse(4, TextFrame("TIT2", "Title", 4) + noise + Bytes(10, 0));
    EXPECT_EQ((std::vector<std::string>{"TIT2=Title", "PRIV=ID3v2 damaged frame"}), Texts(*pNoise));
    EXPECT_EQ(noise, KeptBytes(*pNoise));
}

TEST(DamagedFramesTest, DamageRightAfterDamage)
{
    // A frame with an invalid ID whose size ends at a frame with undefined flag bits: both are
    // damaged, and each is kept on its own.
    const Bytes bad = RawFrame("tpe2", BigEndian32(5), Text(0, "Band"), 3);
    const Bytes flagged = RawFrame("TPE1", BigEndian32(7), Text(0, "Artist"), 3, 0x1F);
    auto pTag =
        Parse(3, TextFrame("TIT2", "Title", 3) + bad + flagged + TextFrame("TALB", "Album", 3));
    EXPECT_EQ((std::vector<std::string>{"TIT2=Title", "PRIV=ID3v2 damaged frame", "TPE1=Artist",
                                        "TALB=Album"}),
              Texts(*pTag));
    EXPECT_EQ(bad, KeptBytes(*pTag));
}
