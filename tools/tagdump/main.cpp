#include "tags/file/SaveJournal.h"
#include "tools/tagdump/TagDump.h"

#include <iostream>

int main(int argc, char** argv)
{
    // Help and a bad command line are answered before any file is touched.
    const int nUsage = AnswerTagDumpUsage(argc, argv, std::cout, std::cerr);
    if (nUsage >= 0)
        return nUsage;
    // A save in place that a killed run left half done is put back before any file is read.
    Tags::RecoverInterruptedSaves();
    return RunTagDump(argc, argv, std::cout, std::cerr);
}
