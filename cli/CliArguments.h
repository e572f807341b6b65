// The command line of tagwright-cli after the command's name: its options, by the table of the
// options the command takes, and its operands in order.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

// One option a command takes: "--name" (or a one-letter "-x"), with or without a value.
struct tagCLIOPTION
{
    const char* pszName;      // "--json", "-r"
    const char* pszValueName; // "VERSION" when the option takes a value, else nullptr
    const char* pszHelp;      // one line for --help
};

struct tagCLIARGS
{
    // The options in the order given: name and value (empty for a flag).
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> operands;
    bool bHelp = false;

    bool Has(const char* pszName) const;
    // The last value given for the option; empty when it was not given.
    std::string GetValue(const char* pszName) const;
    // Every value given for the option, in order.
    std::vector<std::string> GetValues(const char* pszName) const;
};

// Reads the arguments after the command's name. "--help" and "-h" set bHelp; "--" ends the
// options; "--name=value" and "--name value" are the same; a lone "-" is an operand (standard
// input). Returns an empty text when the arguments are good, else what is wrong with them.
std::string ParseCliArguments(std::span<const std::string> args,
                              std::span<const tagCLIOPTION> options, tagCLIARGS& parsed);
