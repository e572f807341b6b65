/*
 * Walks the line once with a single index: first the program's name, where quotes only toggle
 * grouping, then a loop that skips blanks and gathers one argument per pass. Inside an argument a
 * run of backslashes is counted first and settled by what follows it, so the quote branch below
 * sees only quotes the run leaves to it. Each gathered argument is pushed, an empty one too.
 */
#include "app/CommandLineSplit.h"

namespace
{

bool IsBlank(char16_t ch)
{
    return ch == u' ' || ch == u'\t';
}

} // namespace

CStringArray SplitCommandLine(const CString& strLine)
{
    CStringArray args;
    const int nLength = strLine.GetLength();
    int i = 0;

    // The program's name: quotes group, backslashes are part of the path.
    {
        CString strName;
        bool bQuoted = false;
        for (; i < nLength && (bQuoted || !IsBlank(strLine[i])); ++i)
        {
            if (strLine[i] == u'"')
                bQuoted = !bQuoted;
            else
                strName += strLine[i];
        }
        // Pushed even when empty, so the result always starts with the name; an empty line gives
        // one empty string.
        args.push_back(strName);
    }

    for (;;)
    {
        while (i < nLength && IsBlank(strLine[i]))
            ++i;
        if (i >= nLength)
            break;
        CString strArg;
        bool bQuoted = false;
        while (i < nLength && (bQuoted || !IsBlank(strLine[i])))
        {
            const char16_t ch = strLine[i];
            if (ch == u'\\')
            {
                int nSlashes = 0;
                while (i < nLength && strLine[i] == u'\\')
                {
                    ++nSlashes;
                    ++i;
                }
                if (i >= nLength || strLine[i] != u'"')
                {
                    for (int n = 0; n < nSlashes; ++n)
                        strArg += u'\\';
                    // i already stands past the run, so the loop resumes at the next character.
                    continue;
                }
                for (int n = 0; n < nSlashes / 2; ++n)
                    strArg += u'\\';
                if (nSlashes % 2 == 0)
                    continue; // the quote groups, below
                const bool bClosing = bQuoted && (i + 1 >= nLength || IsBlank(strLine[i + 1]));
                if (bClosing)
                {
                    // No path holds a quote: this is a folder's trailing backslash.
                    strArg += u'\\';
                    bQuoted = false;
                }
                else
                {
                    strArg += u'"';
                }
                ++i;
                continue;
            }
            if (ch == u'"')
            {
                if (bQuoted && i + 1 < nLength && strLine[i + 1] == u'"')
                {
                    strArg += u'"';
                    i += 2;
                    continue;
                }
                bQuoted = !bQuoted;
                ++i;
                continue;
            }
            strArg += ch;
            ++i;
        }
        args.push_back(strArg);
    }
    return args;
}
