/*
 * Parses a command's arguments against its option table into name and value pairs in order, plus
 * operands, and looks options up by their exact name.
 */
#include "cli/CliArguments.h"

#include <algorithm>

bool tagCLIARGS::Has(const char* pszName) const
{
    return std::any_of(options.begin(), options.end(),
                       [&](const auto& option) { return option.first == pszName; });
}

// Later matches overwrite earlier ones, so "--x a --x b" gives "b".
std::string tagCLIARGS::GetValue(const char* pszName) const
{
    std::string strValue;
    for (const auto& [name, value] : options)
    {
        if (name == pszName)
            strValue = value;
    }
    return strValue;
}

std::vector<std::string> tagCLIARGS::GetValues(const char* pszName) const
{
    std::vector<std::string> values;
    for (const auto& [name, value] : options)
    {
        if (name == pszName)
            values.push_back(value);
    }
    return values;
}

std::string ParseCliArguments(std::span<const std::string> args,
                              std::span<const tagCLIOPTION> options, tagCLIARGS& parsed)
{
    // Reset first so nothing from an earlier parse survives.
    parsed = tagCLIARGS();
    bool bOptions = true;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        // A lone "-" is too short to be an option, and after "--" even "-x" is an operand.
        if (!bOptions || arg.size() < 2 || arg[0] != '-')
        {
            parsed.operands.push_back(arg);
            continue;
        }
        if (arg == "--")
        {
            bOptions = false;
            continue;
        }
        // Help is taken before the table lookup, so every command accepts it; parsing goes on and
        // a later error is still returned.
        if (arg == "--help" || arg == "-h")
        {
            parsed.bHelp = true;
            continue;
        }
        std::string strName = arg;
        std::string strValue;
        bool bInlineValue = false;
        const size_t nEquals = arg.find('=');
        // Only long options split at '=': "--codepage=cp1251" gives name "--codepage" and value
        // "cp1251", while "-r=1" stays whole and is reported as unknown.
        if (arg.starts_with("--") && nEquals != std::string::npos)
        {
            strName = arg.substr(0, nEquals);
            strValue = arg.substr(nEquals + 1);
            bInlineValue = true;
        }
        const auto it = std::find_if(options.begin(), options.end(),
                                     [&](const tagCLIOPTION& o) { return strName == o.pszName; });
        if (it == options.end())
            return "unknown option " + strName;
        if (!it->pszValueName)
        {
            if (bInlineValue)
                return strName + " takes no value";
        }
        else if (!bInlineValue)
        {
            // A value option as the last argument fails, e.g. "--id3v2-version" alone gives
            // "--id3v2-version needs VERSION".
            if (i + 1 >= args.size())
                return strName + " needs " + it->pszValueName;
            // The next argument is taken as the value even if it starts with '-'.
            strValue = args[++i];
        }
        parsed.options.emplace_back(strName, strValue);
    }
    return {};
}
