#include "cli/CliCommand.h"
#include "cli/CliContext.h"

namespace
{

int RunRename(CCliContext& context)
{
    return context.UsageError("not available yet");
}

int RunFromName(CCliContext& context)
{
    return context.UsageError("not available yet");
}

} // namespace

const tagCLICOMMAND& GetRenameCommand()
{
    static const tagCLICOMMAND command{"rename",
                                       "rename [--dry-run] PATTERN PATH...",
                                       "Renames files from their tags.",
                                       "Renames files from their tags.\n",
                                       {},
                                       CLI_PATHS | CLI_DRY_RUN,
                                       RunRename};
    return command;
}

const tagCLICOMMAND& GetFromNameCommand()
{
    static const tagCLICOMMAND command{"from-name",
                                       "from-name [--dry-run] PATTERN PATH...",
                                       "Sets tags from file names.",
                                       "Sets tags from file names.\n",
                                       {},
                                       CLI_PATHS | CLI_TAG_WRITE | CLI_DRY_RUN,
                                       RunFromName};
    return command;
}
