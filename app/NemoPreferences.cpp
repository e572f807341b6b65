/*
 * Reads and changes the file manager's list of disabled actions by running the gsettings tool on
 * the "org.nemo.plugins" schema's "disabled-actions" key. RunSettingsTool spawns the tool and
 * captures what it prints. ParseStringList and FormatStringList convert between the tool's list
 * syntax and plain names. A change reads the current list first and writes it back whole, so a
 * failed read means nothing is written.
 */
#include "app/NemoPreferences.h"

#ifndef _WIN32

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

// Runs the desktop's settings tool with the arguments; true when it ended with status 0, with
// what it printed in strOutput.
bool RunSettingsTool(const std::vector<std::string>& arrArgs, std::string& strOutput)
{
    // O_CLOEXEC keeps both ends out of the child except the write end, which the dup2 puts on its
    // standard output; its error output goes to /dev/null.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    std::vector<char*> argv;
    std::string strTool = "gsettings";
    argv.push_back(strTool.data());
    // argv needs mutable char pointers, so the arguments are copied.
    std::vector<std::string> arrCopies = arrArgs;
    for (std::string& strArg : arrCopies)
        argv.push_back(strArg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int nSpawned = ::posix_spawnp(&pid, "gsettings", &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (nSpawned != 0)
    {
        ::close(fds[0]);
        return false;
    }
    char buf[4096];
    ssize_t n = 0;
    // Reading goes on past the 1 MiB cap, discarding the rest, so the child never blocks on a full
    // pipe; EINTR retries the read.
    while ((n = ::read(fds[0], buf, sizeof(buf))) > 0 || (n < 0 && errno == EINTR))
    {
        if (n > 0 && strOutput.size() < 1048576)
            strOutput.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int nStatus = 0;
    while (::waitpid(pid, &nStatus, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

constexpr const char* kNemoSchema = "org.nemo.plugins";
constexpr const char* kNemoDisabledKey = "disabled-actions";

// The names of a list of strings as the settings tool prints it: ['a', 'b'] or @as [].
std::vector<std::string> ParseStringList(const std::string& strText)
{
    std::vector<std::string> arrNames;
    // Each quoted run is one name and text outside quotes is skipped, e.g. ['a', 'b\'c'] gives a
    // and b'c, and "@as []" gives none.
    for (size_t i = 0; i < strText.size(); ++i)
    {
        const char chQuote = strText[i];
        if (chQuote != '\'' && chQuote != '"')
            continue;
        std::string strName;
        for (++i; i < strText.size() && strText[i] != chQuote; ++i)
        {
            if (strText[i] == '\\' && i + 1 < strText.size())
                ++i;
            strName += strText[i];
        }
        arrNames.push_back(strName);
    }
    return arrNames;
}

std::string FormatStringList(const std::vector<std::string>& arrNames)
{
    // The empty list is written as "@as []", the form ParseStringList reads back as empty.
    if (arrNames.empty())
        return "@as []";
    std::string strText = "[";
    for (size_t i = 0; i < arrNames.size(); ++i)
    {
        strText += i ? ", '" : "'";
        for (const char ch : arrNames[i])
        {
            // Escapes quotes and backslashes, the reverse of ParseStringList.
            if (ch == '\'' || ch == '\\')
                strText += '\\';
            strText += ch;
        }
        strText += '\'';
    }
    return strText + "]";
}

// Nemo's list of disabled actions, read through the settings tool; nothing when it cannot be
// read (no Nemo, no tool).
bool ReadNemoDisabled(std::vector<std::string>& arrNames)
{
    std::string strOutput;
    if (!RunSettingsTool({"get", kNemoSchema, kNemoDisabledKey}, strOutput))
        return false;
    arrNames = ParseStringList(strOutput);
    return true;
}

} // namespace

namespace NemoPreferences
{

bool IsActionShown(const std::string& strName)
{
    std::vector<std::string> arrNames;
    return ReadNemoDisabled(arrNames) &&
           std::find(arrNames.begin(), arrNames.end(), strName) == arrNames.end();
}

bool SetActionShown(const std::string& strName, bool bShown)
{
    std::vector<std::string> arrNames;
    if (!ReadNemoDisabled(arrNames))
        return true;
    const auto it = std::find(arrNames.begin(), arrNames.end(), strName);
    // Already in the wanted state (shown and not listed, or hidden and listed): nothing is
    // written.
    if ((it == arrNames.end()) == bShown)
        return true;
    if (bShown)
        arrNames.erase(it);
    else
        arrNames.push_back(strName);
    std::string strOutput;
    return RunSettingsTool({"set", kNemoSchema, kNemoDisabledKey, FormatStringList(arrNames)},
                           strOutput);
}

} // namespace NemoPreferences

#endif
