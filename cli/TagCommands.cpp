#include "cli/CliCommand.h"
#include "cli/CliContext.h"

namespace
{

int RunSet(CCliContext& context)
{
    return context.UsageError("not available yet");
}

int RunRemove(CCliContext& context)
{
    return context.UsageError("not available yet");
}

int RunConvert(CCliContext& context)
{
    return context.UsageError("not available yet");
}

} // namespace

const tagCLICOMMAND& GetSetCommand()
{
    static const tagCLICOMMAND command{"set",
                                       "set [OPTIONS] FIELD=VALUE... PATH...",
                                       "Sets tag fields and frames.",
                                       "Sets tag fields and frames.\n",
                                       {},
                                       CLI_PATHS | CLI_TAG_WRITE,
                                       RunSet};
    return command;
}

const tagCLICOMMAND& GetRemoveCommand()
{
    static const tagCLICOMMAND command{
        "remove", "remove [--v1] [--v2] PATH...", "Removes tags.", "Removes tags.\n", {}, CLI_PATHS,
        RunRemove};
    return command;
}

const tagCLICOMMAND& GetConvertCommand()
{
    static const tagCLICOMMAND command{"convert",
                                       "convert --id3v2-version 3|4 PATH...",
                                       "Rewrites ID3v2 tags in another version.",
                                       "Rewrites ID3v2 tags in another version.\n",
                                       {},
                                       CLI_PATHS | CLI_TAG_WRITE,
                                       RunConvert};
    return command;
}
