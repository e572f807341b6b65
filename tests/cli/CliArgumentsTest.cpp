/*
 * Checks ParseCliArguments against a three-entry option table: an empty string means success, and
 * otherwise the string is the message for the user.
 */
#include "cli/CliArguments.h"

#include <gtest/gtest.h>

namespace
{

// A nullptr second field marks a flag; a placeholder marks an option that needs a value and is
// quoted in the error when the value is missing.
const tagCLIOPTION kOptions[] = {
    {"--json", nullptr, ""},
    {"--frame", "ID=VALUE", ""},
    {"-r", nullptr, ""},
};

std::string Parse(std::vector<std::string> args, tagCLIARGS& parsed)
{
    return ParseCliArguments(args, kOptions, parsed);
}

} // namespace

TEST(CliArgumentsTest, OptionsValuesAndOperandsInOrder)
{
    tagCLIARGS parsed;
    // Both "--frame X" and "--frame=X" are accepted, splitting only at the first '='; "-" is an
    // operand; repeated values are kept in order, and GetValue gives the last.
    EXPECT_EQ(Parse({"a.mp3", "--frame", "TIT2=x", "-r", "--frame=TPE1=y=z", "-", "b.mp3"}, parsed),
              "");
    EXPECT_EQ(parsed.operands, (std::vector<std::string>{"a.mp3", "-", "b.mp3"}));
    EXPECT_EQ(parsed.GetValues("--frame"), (std::vector<std::string>{"TIT2=x", "TPE1=y=z"}));
    EXPECT_EQ(parsed.GetValue("--frame"), "TPE1=y=z");
    EXPECT_TRUE(parsed.Has("-r"));
    EXPECT_FALSE(parsed.Has("--json"));
}

TEST(CliArgumentsTest, DoubleDashMakesOptionLikeNamesOperands)
{
    tagCLIARGS parsed;
    // Everything after "--" is an operand, so "--help" there does not ask for help.
    EXPECT_EQ(Parse({"--json", "--", "--help", "-r"}, parsed), "");
    EXPECT_FALSE(parsed.bHelp);
    EXPECT_EQ(parsed.operands, (std::vector<std::string>{"--help", "-r"}));
}

TEST(CliArgumentsTest, BadCommandLinesAreToldWhatIsWrong)
{
    tagCLIARGS parsed;
    EXPECT_EQ(Parse({"--jsn", "a.mp3"}, parsed), "unknown option --jsn");
    EXPECT_EQ(Parse({"a.mp3", "--frame"}, parsed), "--frame needs ID=VALUE");
    EXPECT_EQ(Parse({"--json=yes"}, parsed), "--json takes no value");
    EXPECT_EQ(Parse({"-x"}, parsed), "unknown option -x");
    // "-h" is accepted without being in the table, sets bHelp and is not an error.
    EXPECT_EQ(Parse({"-h", "a.mp3"}, parsed), "");
    EXPECT_TRUE(parsed.bHelp);
}
