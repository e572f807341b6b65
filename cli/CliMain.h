// tagwright-cli's entry after the platform's: the command, its command line, and its run.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class IProfileStore;

// args are the arguments after the program's name, in UTF-8. Answers "--help", "--version" and
// "COMMAND --help"; checks the command line before any file is touched; then runs the command.
// Returns the exit status.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err, IProfileStore* pSettings, bool bTerminal);
