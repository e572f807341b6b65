#include "cli/CliMain.h"
#include "cli/CliSettings.h"

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The program's settings give the defaults of the tag options.
    const std::unique_ptr<IProfileStore> pSettings = OpenCliSettings();
    return RunCli(args, std::cin, std::cout, std::cerr, pSettings.get(),
                  isatty(STDERR_FILENO) != 0);
}
