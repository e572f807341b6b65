#include "cli/CliCommand.h"
#include "cli/CliContext.h"

namespace
{

int RunExportCsv(CCliContext& context)
{
    return context.UsageError("not available yet");
}

int RunImportCsv(CCliContext& context)
{
    return context.UsageError("not available yet");
}

} // namespace

const tagCLICOMMAND& GetExportCsvCommand()
{
    static const tagCLICOMMAND command{"export-csv",
                                       "export-csv [-o FILE] PATH...",
                                       "Writes the files' tags as CSV.",
                                       "Writes the files' tags as CSV.\n",
                                       {},
                                       CLI_PATHS,
                                       RunExportCsv};
    return command;
}

const tagCLICOMMAND& GetImportCsvCommand()
{
    static const tagCLICOMMAND command{"import-csv",
                                       "import-csv [--dry-run] CSV PATH...",
                                       "Sets tags from a CSV file.",
                                       "Sets tags from a CSV file.\n",
                                       {},
                                       CLI_PATHS | CLI_TAG_WRITE | CLI_DRY_RUN,
                                       RunImportCsv};
    return command;
}
