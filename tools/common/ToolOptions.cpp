/*
 * Splits a support tool's arguments into options and operands. Until "--", "--help" or "-h" prints
 * the usage and stops, and any other argument that starts with a dash is rejected. ReadOperands
 * turns the parse result and an operand count into an exit code.
 */
#include "tools/common/ToolOptions.h"

#include <cstdio>

namespace ToolOptions
{

EResult ParseCommandLine(int argc, const char* const* argv, const char* pszTool,
                         const char* pszUsage, std::vector<std::string>& operands)
{
    // Clearing first means that operands from an earlier call are never kept.
    operands.clear();
    bool bOptions = true;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (bOptions && arg == "--")
        {
            bOptions = false;
            continue;
        }
        // Arguments are checked in order, so an unknown option placed before "--help" is reported
        // instead.
        if (bOptions && (arg == "--help" || arg == "-h"))
        {
            std::fputs(pszUsage, stdout);
            return EResult::Help;
        }
        // A lone "-" counts as an unknown option, while an empty argument becomes an operand.
        if (bOptions && !arg.empty() && arg[0] == '-')
        {
            std::fprintf(stderr, "%s: unknown option %s\n", pszTool, arg.c_str());
            std::fputs(pszUsage, stderr);
            return EResult::Unknown;
        }
        operands.push_back(arg);
    }
    return EResult::Run;
}

int ReadOperands(int argc, const char* const* argv, const char* pszTool, const char* pszUsage,
                 size_t nCount, std::vector<std::string>& operands)
{
    switch (ParseCommandLine(argc, argv, pszTool, pszUsage, operands))
    {
    case EResult::Help:
        return 0;
    case EResult::Unknown:
        return EXIT_USAGE;
    case EResult::Run:
        break;
    }
    if (operands.size() != nCount)
    {
        std::fputs(pszUsage, stderr);
        return EXIT_USAGE;
    }
    // -1 cannot be an exit code here, so it tells the caller to go on.
    return -1;
}

} // namespace ToolOptions
