// The command line of a support tool: "--help" or "-h" asks for its usage text, "--" ends the
// options, and any other argument that starts with "-" is an option the tool does not know. A
// tool answers those before it touches any file, so that a mistyped option never becomes a
// name on disk.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ToolOptions
{

// What ParseCommandLine found.
enum class EResult
{
    Run,     // go on with the operands
    Help,    // the usage text was written to standard output: exit 0
    Unknown, // an unknown option was reported on the error output with the usage: exit 2
};

inline constexpr int EXIT_USAGE = 2;

// Reads the arguments after the program name; pszTool names the tool in messages and
// pszUsage is its usage text (ending with a line break). The operands, in order, go to
// operands.
EResult ParseCommandLine(int argc, const char* const* argv, const char* pszTool,
                         const char* pszUsage, std::vector<std::string>& operands);

// The same, for a tool that takes exactly nCount operands: -1 when the tool is to go on with
// them, else the exit code to end with (0 after the usage text, EXIT_USAGE after a complaint).
int ReadOperands(int argc, const char* const* argv, const char* pszTool, const char* pszUsage,
                 size_t nCount, std::vector<std::string>& operands);

} // namespace ToolOptions
