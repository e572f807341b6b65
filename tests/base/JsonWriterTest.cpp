/*
 * Tests CJsonWriter. String values are escaped and encoded as UTF-8, and bad UTF-16 or UTF-8 input
 * becomes replacement characters. Nested objects and arrays with keys get commas only between
 * siblings, and Clear starts the text over.
 */
#include "base/JsonWriter.h"

#include <gtest/gtest.h>

namespace
{

// Writes one string value with a fresh writer and returns its text, quotes included.
std::string Quote(std::u16string_view str)
{
    CJsonWriter json;
    json.String(str);
    return json.GetText();
}

} // namespace

TEST(JsonWriterTest, StringsAreEscapedAndEncodedAsUtf8)
{
    EXPECT_EQ(Quote(u"say \"hi\" \\ there"), R"("say \"hi\" \\ there")");
    EXPECT_EQ(Quote(u"a\nb\rc\td"), R"("a\nb\rc\td")");
    // The explicit length keeps the NUL, and the '!' after it, inside the view.
    EXPECT_EQ(Quote(std::u16string_view(u"\x01\x1f\0!", 4)), R"("\u0001\u001f\u0000!")");
    EXPECT_EQ(Quote(u"\u00e9\u20ac\U0001F3B5"), "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5\"");
}

TEST(JsonWriterTest, UnpairedSurrogatesBecomeReplacementCharacters)
{
    const std::string strReplacement = "\xEF\xBF\xBD";
    // A high surrogate at the end, one before a plain letter, and a low one alone.
    EXPECT_EQ(Quote(u"a\xD800"), "\"a" + strReplacement + "\"");
    EXPECT_EQ(Quote(u"\xD83Cx\xDFB5"), "\"" + strReplacement + "x" + strReplacement + "\"");

    CJsonWriter json;
    // \xC3 before a space gives one replacement, the three bytes of an encoded surrogate give
    // three, and the overlong pair gives two, the same as in Utf8ToWide.
    json.Utf8String("ok \xC3 \xED\xA0\x80 \xC0\xAF end");
    EXPECT_EQ(json.GetText(), "\"ok " + strReplacement + " " + strReplacement + strReplacement +
                                  strReplacement + " " + strReplacement + strReplacement +
                                  " end\"");
}

TEST(JsonWriterTest, NestingPutsCommasBetweenMembersOnly)
{
    CJsonWriter json;
    json.BeginObject();
    json.Key("a");
    json.Int(-12);
    json.Key("list");
    json.BeginArray();
    json.BeginObject();
    json.EndObject();
    json.Bool(true);
    json.Null();
    json.BeginArray();
    json.EndArray();
    json.EndArray();
    json.Key("b");
    json.String(CString(u"x"));
    json.EndObject();
    // Keys are followed by a colon, and no comma appears after an opening bracket or before a
    // closing one.
    EXPECT_EQ(json.GetText(), R"({"a":-12,"list":[{},true,null,[]],"b":"x"})");

    // A cleared writer starts a new record.
    json.Clear();
    json.BeginArray();
    json.Int(1);
    json.Int(2);
    json.EndArray();
    EXPECT_EQ(json.GetText(), "[1,2]");
}
