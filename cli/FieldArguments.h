// The "--fields" lists of the bulk commands: field names as the previews and the exported table
// head their columns ("Title", "Album Artist", "File Name"), separated by commas.
#pragma once

#include "editor/BatchFields.h"

#include <span>
#include <string>
#include <vector>

// The text fields Convert Case and Replace work on, in their order.
std::span<const EBatchField> GetTextRepairFields();

// Reads "title,album artist,filename": each name in any letter case, blanks around it ignored,
// and the blank inside a two-word name also written as '-', '_' or left out. Each field once, in
// the order given. Returns an empty text when the list is good, else what is wrong with it (a
// name that is none of the allowed fields, or an empty list).
std::string ParseFieldList(const std::string& strList, std::span<const EBatchField> allowed,
                           std::vector<EBatchField>& fields);

// The allowed fields' names for a help or error text: "title, artist, album artist, ...".
std::string GetFieldListText(std::span<const EBatchField> allowed);
