// The file list's CSV against Python's csv module, which reads and writes it as spreadsheet
// programs do: what WriteCsv writes reads back cell for cell, and what Python writes reads back
// through ReadCsv.

#include "interop/PeerProcess.h"
#include "interop/TagRecords.h"

#include "editor/CsvTable.h"
#include "fixtures/FileBytes.h"
#include "fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Fixtures;
using namespace Interop;

namespace
{

// Reads the first file with csv.reader, prints each row as the hex UTF-8 of its cells separated
// by tabs, and writes the rows again with csv.writer into the second file.
constexpr const char* kScript = R"(import csv, sys
with open(sys.argv[1], encoding="utf-8-sig", newline="") as f:
    rows = list(csv.reader(f))
for row in rows:
    print("\t".join(cell.encode("utf-8").hex() for cell in row))
with open(sys.argv[2], "w", encoding="utf-8-sig", newline="") as f:
    csv.writer(f).writerows(rows)
)";

std::string HexLine(const CsvRow& row)
{
    std::string strLine;
    for (size_t i = 0; i < row.size(); ++i)
    {
        const std::string strUtf8 = row[i].ToUtf8();
        strLine += (i > 0 ? "\t" : "") +
                   Hex(reinterpret_cast<const BYTE*>(strUtf8.data()), strUtf8.size());
    }
    return strLine + "\n";
}

} // namespace

TEST(CsvInteropTest, PythonsCsvModuleReadsAndWritesTheSameCells)
{
    const std::vector<CsvRow> arrRows = {{u"Title", u"Artist", u"Track"},
                                         {u"two\r\nlines", u"say \"hi\"", u"\"\""},
                                         {u"a,b", u"Привет 🎵", u"  "},
                                         {u"", u"", u"1/12"}};
    CTempDir dir;
    const std::string strCsv = WriteCsv(arrRows);
    WriteFileBytes(dir.PathOf("list.csv"), BytesOf(strCsv));

    const std::vector<std::string> command = {PythonPath(), "-c", kScript,
                                              dir.PathOf("list.csv").string(),
                                              dir.PathOf("python.csv").string()};
    const tagPROCESSRESULT result = RunProcess(command, PeerEnvironment(dir.PathOf("home")));
    ASSERT_EQ(result.nExitCode, 0) << Describe(command, result);
    std::string strExpected;
    for (const CsvRow& row : arrRows)
        strExpected += HexLine(row);
    EXPECT_EQ(result.strOut, strExpected);

    const Bytes written = ReadFileBytes(dir.PathOf("python.csv"));
    std::vector<CsvRow> arrRead;
    CString strError;
    ASSERT_TRUE(ReadCsv(std::string(written.begin(), written.end()), arrRead, strError))
        << strError.ToUtf8();
    EXPECT_EQ(arrRead, arrRows);
}
