#include "cli/CliCommand.h"
#include "cli/CliContext.h"

namespace
{

int RunCase(CCliContext& context)
{
    return context.UsageError("not available yet");
}

int RunReplace(CCliContext& context)
{
    return context.UsageError("not available yet");
}

int RunNumber(CCliContext& context)
{
    return context.UsageError("not available yet");
}

} // namespace

const tagCLICOMMAND& GetCaseCommand()
{
    static const tagCLICOMMAND command{"case",
                                       "case [OPTIONS] PATH...",
                                       "Converts the case of tag fields.",
                                       "Converts the case of tag fields.\n",
                                       {},
                                       CLI_PATHS | CLI_TAG_WRITE | CLI_DRY_RUN,
                                       RunCase};
    return command;
}

const tagCLICOMMAND& GetReplaceCommand()
{
    static const tagCLICOMMAND command{"replace",
                                       "replace [OPTIONS] PATH...",
                                       "Replaces text in tag fields.",
                                       "Replaces text in tag fields.\n",
                                       {},
                                       CLI_PATHS | CLI_TAG_WRITE | CLI_DRY_RUN,
                                       RunReplace};
    return command;
}

const tagCLICOMMAND& GetNumberCommand()
{
    static const tagCLICOMMAND command{"number",
                                       "number [OPTIONS] PATH...",
                                       "Numbers tracks in order.",
                                       "Numbers tracks in order.\n",
                                       {},
                                       CLI_PATHS | CLI_TAG_WRITE | CLI_DRY_RUN,
                                       RunNumber};
    return command;
}
