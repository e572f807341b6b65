/*
 * Checks that CIniProfileReader reads settings text held in memory as the test expects. It covers
 * sections, percent escapes in section and key names, quoted and escaped strings, comma lists,
 * UTF-8 bytes and values starting with @. Values that do not parse as the asked type give back the
 * caller's default. A second test shows that writes are refused and leave the stored values as
 * they were.
 */
#include "app/IniProfileReader.h"

#include <gtest/gtest.h>

TEST(IniProfileReaderTest, ReadsValuesAsTheProgramsSettingsFileHoldsThem)
{
    // Line ends mix CRLF and LF. "top" comes before any header, so it is read with an empty
    // section name.
    const CIniProfileReader store("top=1\r\n"
                                  "[Settings]\r\n"
                                  "ID3v2_WriteVersion=4\n"
                                  "Big=4294967295\n"
                                  "Bad=12x\n"
                                  "Blob=@ByteArray(\\0\\x1)\n"
                                  "Plain = some text \n"
                                  "Quoted=\" padded, with comma \"\n"
                                  "List=a, b,c\n"
                                  "Escapes=\"tab\\there \\\"q\\\" \\x20ac\"\n"
                                  "Utf8=K\xC3\xB6ln\n"
                                  "At=@@home\n"
                                  "; a comment\n"
                                  "[With%20Space]\n"
                                  "%U00e9t%E9=2\n"
                                  "[%General]\n"
                                  "x=3\n");
    const CString strSection(u"Settings");
    EXPECT_EQ(store.GetProfileInt(strSection, CString(u"ID3v2_WriteVersion"), 3), 4);
    // 4294967295 fits no int; the same 32 bits read as a signed int give -1.
    EXPECT_EQ(store.GetProfileInt(strSection, CString(u"Big"), 0), -1);
    // The trailing "x" makes the whole value no number, so the default 7 comes back rather than
    // 12.
    EXPECT_EQ(store.GetProfileInt(strSection, CString(u"Bad"), 7), 7);
    // A byte-array value is neither an integer nor text nor readable binary here, so every getter
    // falls back.
    EXPECT_EQ(store.GetProfileInt(strSection, CString(u"Blob"), 7), 7);
    EXPECT_EQ(store.GetProfileInt(strSection, CString(u"Missing"), 9), 9);
    EXPECT_EQ(store.GetProfileInt(CString(), CString(u"top"), 0), 1);
    // The header "[%General]" is looked up as plain "General".
    EXPECT_EQ(store.GetProfileInt(CString(u"General"), CString(u"x"), 0), 3);
    // "%20" in the section name becomes a space, and both "%U00e9" and "%E9" in the key become é.
    EXPECT_EQ(store.GetProfileInt(CString(u"With Space"), CString(u"\u00e9t\u00e9"), 0), 2);

    EXPECT_EQ(store.GetProfileString(strSection, CString(u"Plain")), CString(u"some text"));
    EXPECT_EQ(store.GetProfileString(strSection, CString(u"Quoted")),
              CString(u" padded, with comma "));
    // Spaces after the unquoted commas are dropped: "a, b,c" reads as "a,b,c".
    EXPECT_EQ(store.GetProfileString(strSection, CString(u"List")), CString(u"a,b,c"));
    // Inside quotes, \t gives a tab, \" gives a quote and \x20ac gives the character U+20AC.
    EXPECT_EQ(store.GetProfileString(strSection, CString(u"Escapes")),
              CString(u"tab\there \"q\" \u20ac"));
    EXPECT_EQ(store.GetProfileString(strSection, CString(u"Utf8")), CString(u"K\u00f6ln"));
    // A leading "@@" stands for one literal "@".
    EXPECT_EQ(store.GetProfileString(strSection, CString(u"At")), CString(u"@home"));
    EXPECT_EQ(store.GetProfileString(strSection, CString(u"Blob"), CString(u"d")), CString(u"d"));

    // The vector starts non-empty to show that the failed read clears it.
    std::vector<BYTE> data{1};
    EXPECT_FALSE(store.GetProfileBinary(strSection, CString(u"Blob"), data));
    EXPECT_TRUE(data.empty());
}

TEST(IniProfileReaderTest, WritesAreRefused)
{
    CIniProfileReader store("[Settings]\nA=1\n");
    // Both writes report FALSE, and the stored value stays 1.
    EXPECT_FALSE(store.WriteProfileInt(CString(u"Settings"), CString(u"A"), 2));
    EXPECT_FALSE(store.WriteProfileString(CString(u"Settings"), CString(u"B"), CString(u"x")));
    EXPECT_EQ(store.GetProfileInt(CString(u"Settings"), CString(u"A"), 0), 1);
}
