#include "cli/CliCommand.h"
#include "cli/CliContext.h"

namespace
{

int RunShow(CCliContext& context)
{
    return context.UsageError("not available yet");
}

} // namespace

const tagCLICOMMAND& GetShowCommand()
{
    static const tagCLICOMMAND command{"show",
                                       "show [--json] [-r] [-0] PATH...",
                                       "Prints the tags and audio properties of each file.",
                                       "Prints the tags and audio properties of each file.\n",
                                       {},
                                       CLI_PATHS,
                                       RunShow};
    return command;
}
