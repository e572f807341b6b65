/*
 * Lists the commands in a fixed order, built once on the first call, and finds one by its exact
 * name.
 */
#include "cli/CliCommand.h"

#include <array>

std::span<const tagCLICOMMAND* const> GetCliCommands()
{
    static const std::array<const tagCLICOMMAND*, 11> commands{
        &GetShowCommand(),   &GetSetCommand(),       &GetRemoveCommand(),   &GetConvertCommand(),
        &GetRenameCommand(), &GetFromNameCommand(),  &GetCaseCommand(),     &GetReplaceCommand(),
        &GetNumberCommand(), &GetExportCsvCommand(), &GetImportCsvCommand()};
    return commands;
}

const tagCLICOMMAND* FindCliCommand(const std::string& strName)
{
    // A linear scan; an unknown name gives nullptr.
    for (const tagCLICOMMAND* pCommand : GetCliCommands())
    {
        if (strName == pCommand->pszName)
            return pCommand;
    }
    return nullptr;
}
