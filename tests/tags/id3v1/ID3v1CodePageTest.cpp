// ID3v1 text in a chosen code page, read and written through the file as the program opens it.
#include "tags/file/MpegFile.h"
#include "tags/id3v1/ID3v1.h"

#include "fixtures/FileBytes.h"
#include "fixtures/Mp3Builder.h"
#include "fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tags;
using namespace Tags::ID3v1Tag;
using namespace Fixtures;

namespace
{

struct tagPAGECASE
{
    UINT nCodePage;
    const char* pszTitleBytes;
    const char16_t* pszTitle;
};

class ID3v1CodePageTest : public ::testing::TestWithParam<tagPAGECASE>
{
protected:
    // A file whose ID3v1 title is the bytes given.
    CString WriteFile(const std::string& strTitle)
    {
        CMp3Builder::Id3v1Fields fields;
        fields.m_strTitle = strTitle;
        CMp3Builder().AddFrames({}, 4).AddId3v1(fields).WriteTo(m_dir.PathOf("a.mp3"));
        return m_dir.StrPathOf("a.mp3");
    }

    // The 30 title bytes of the file's ID3v1 block.
    std::string TitleBytes()
    {
        const Bytes bytes = ReadFileBytes(m_dir.PathOf("a.mp3"));
        return std::string(bytes.end() - 125, bytes.end() - 95);
    }

    CTempDir m_dir;
};

} // namespace

TEST_P(ID3v1CodePageTest, TitleReadsAndWritesInThePage)
{
    const tagPAGECASE& c = GetParam();
    const CString strPath = WriteFile(c.pszTitleBytes);
    {
        CMpegFile file(strPath, FALSE, c.nCodePage);
        ASSERT_NE(file.GetID3v1(FALSE), nullptr);
        EXPECT_EQ(file.GetID3v1(FALSE)->GetTitle(), CString(c.pszTitle));
        // Written back from the text: the same bytes, padded with zeros.
        file.GetID3v1(FALSE)->SetTitle(CString(c.pszTitle));
        ASSERT_TRUE(file.SaveTags(TAG_ID3V1));
    }
    std::string strExpected = c.pszTitleBytes;
    strExpected.resize(30, '\0');
    EXPECT_EQ(TitleBytes(), strExpected);

    // Read in the system default page, the same bytes are other text.
    CMpegFile other(strPath, FALSE);
    EXPECT_NE(other.GetID3v1(FALSE)->GetTitle(), CString(c.pszTitle));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ID3v1CodePageTest,
    ::testing::Values(tagPAGECASE{1251, "\xCA\xE8\xED\xEE \xE8 \xE3\xF0\xF3\xEF\xEF\xE0",
                                  u"Кино и группа"},
                      tagPAGECASE{1250,
                                  "\xA3\xF3"
                                  "d\x9F \xBF\xF3\xB3w",
                                  u"Łódź żółw"},
                      tagPAGECASE{932, "\x93\xFA\x96\x7B\x82\xCC\x89\xCC", u"日本の歌"}),
    [](const ::testing::TestParamInfo<tagPAGECASE>& page)
    { return "Cp" + std::to_string(page.param.nCodePage); });

TEST_F(ID3v1CodePageTest, CharactersOutsideThePageBecomeQuestionMarks)
{
    const CString strPath = WriteFile("");
    {
        CMpegFile file(strPath, FALSE, 1251);
        file.GetID3v1(TRUE)->SetTitle(CString(u"Кино é 日"));
        ASSERT_TRUE(file.SaveTags(TAG_ID3V1));
    }
    EXPECT_EQ(TitleBytes().substr(0, 9), std::string("\xCA\xE8\xED\xEE ? ?\0", 9));
}

TEST_F(ID3v1CodePageTest, ShiftJisFieldCutAt30BytesKeepsWholeCharacters)
{
    const CString strPath = WriteFile("");
    {
        CMpegFile file(strPath, FALSE, 932);
        // "a" then 15 two-byte characters: 31 bytes, so the last character is left out whole.
        file.GetID3v1(TRUE)->SetTitle(CString(u"a日日日日日日日日日日日日日日日"));
        ASSERT_TRUE(file.SaveTags(TAG_ID3V1));
    }
    std::string strExpected = "a";
    for (int i = 0; i < 14; ++i)
        strExpected += "\x93\xFA";
    strExpected += '\0';
    EXPECT_EQ(TitleBytes(), strExpected);
    CMpegFile again(strPath, FALSE, 932);
    EXPECT_EQ(again.GetID3v1(FALSE)->GetTitle(), CString(u"a日日日日日日日日日日日日日日"));
}
