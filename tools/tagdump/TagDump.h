// tagdump: opens an audio file as the file list does and prints what the tag library reads from
// it as one JSON object; optionally sets tag fields as the single-file editor does and saves.
#pragma once

#include <iosfwd>

// Answers --help (the usage on out, 0) and a bad command line (the problem and the usage on
// err, 2); -1 when the command line is good and the run may go on.
int AnswerTagDumpUsage(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// Exit codes: 0 done (or help), 1 the file cannot be opened, 2 bad usage, 3 the save failed.
int RunTagDump(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
