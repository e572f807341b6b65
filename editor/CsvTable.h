// The file list as a CSV spreadsheet, written and read as spreadsheet programs do: UTF-8 with a
// byte-order mark, ',' between fields, quoted fields where needed.
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <string>
#include <vector>

using CsvRow = std::vector<CString>;

// UTF-8 with a byte-order mark (so that spreadsheet programs take it as UTF-8), fields separated
// by ',', rows ending in "\r\n"; a field holding ',', '"', '\r', '\n' or leading/trailing blanks
// is quoted, quotes doubled. So is one holding ';' or a tab, which ReadCsv could take for the
// separator, and a row of one empty field, which would read as an empty row. Lone surrogates
// are written as U+FFFD.
std::string WriteCsv(const std::vector<CsvRow>& arrRows);

// Reads such a text: with or without the byte-order mark, rows ending in "\r\n", "\n" or "\r",
// quoted fields with doubled quotes and line breaks inside (kept as written), ',' as the
// separator, or ';' or a tab when the first row (outside quotes) has one of those and no ','.
// An empty line is an empty row, but empty lines at the end are no rows. Characters after a
// closing quote before the next separator are taken as text. FALSE with a short English reason
// naming the line for text that is not UTF-8 or a quote left open at the end; arrRows is then
// empty.
BOOL ReadCsv(const std::string& strBytes, std::vector<CsvRow>& arrRows, CString& strError);

// WriteCsv's bytes written to a new (or truncated) file. FALSE with the system's reason in
// strCause when the file cannot be created or written.
BOOL WriteCsvFile(const CString& strPath, const std::vector<CsvRow>& arrRows, CString& strCause);

// The file read whole and then by ReadCsv. FALSE with the reason (the system's, or ReadCsv's)
// when it cannot be read or is no such text.
BOOL ReadCsvFile(const CString& strPath, std::vector<CsvRow>& arrRows, CString& strError);
