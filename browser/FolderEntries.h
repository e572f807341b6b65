// The entries of one folder as the file list's scan reads them, and the identity of a folder on
// its volume, by which a scan enters each folder once however many links lead to it.
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <vector>

struct tagFOLDERENTRY
{
    CString strName;
    enum class Type
    {
        Unknown, // ask the file system
        Folder,
        NotFolder
    } type = Type::Unknown;
    // A symbolic link (or, on Windows, any reparse point), whatever it leads to.
    bool bLink = false;
};

// The entries of a folder whose path ends with a separator: "." and ".." first, then the rest in
// the order NTFS keeps names in. FALSE with the system's error code when it cannot be listed.
BOOL ListFolder(const CString& strFolder, std::vector<tagFOLDERENTRY>& entries, LONG& lOsError);

// Puts entries in that order: each UTF-16 unit upper-cased, then compared by value; names that
// differ only in case follow in their exact order. "." and ".." go first.
void SortFolderEntries(std::vector<tagFOLDERENTRY>& entries);

// A folder's identity: device and inode on POSIX, volume serial number and file index on
// Windows. Links to a folder share the folder's identity.
struct tagFOLDERID
{
    ULONGLONG nVolume = 0;
    ULONGLONG nFile = 0;

    bool operator<(const tagFOLDERID& other) const
    {
        return nVolume != other.nVolume ? nVolume < other.nVolume : nFile < other.nFile;
    }
};

// The identity of the folder the path leads to (links followed); FALSE when it cannot be told.
BOOL GetFolderId(const CString& strFolder, tagFOLDERID& id);
