/*
 * Tests the CSV path between the file list and the tags. GetExportColumns and BuildExportTable
 * turn list records and read batch values into rows that begin with a Path column. WriteCsv and
 * ReadCsv carry those rows through text. MapImportHeadings finds the path column and the field
 * columns in the first row. MatchImportRows pairs the data rows with the listed paths, and
 * ApplyImportRow writes a row's cells into a file's after values. The order of these calls
 * matters: headings are mapped from the first row, and that row is erased before the rows are
 * matched, so the row indexes count data rows only.
 */
#include "EditorFiles.h"

#include "base/BusyState.h"
#include "browser/FileAssocData.h"
#include "editor/CsvExport.h"
#include "editor/CsvImport.h"
#include "fixtures/FileBytes.h"
#include "fixtures/IdleBusy.h"
#include "fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Fixtures;

namespace
{

// An MP3 file with an ID3v2.3 tag holding the title and the track.
void MakeFile(const CTempDir& dir, const char* pszName, const CString& strTitle,
              const CString& strTrack)
{
    // Setting the header version to 3 before saving makes the frames be written as an ID3v2.3 tag.
    WriteFileBytes(dir.PathOf(pszName), EditorFiles::Audio());
    Tags::CMpegFile file(dir.StrPathOf(pszName), FALSE);
    Tags::ID3v2Tag::CID3v2* pTag = file.GetID3v2(TRUE);
    pTag->m_pHeader->m_nVersion = 3;
    pTag->AddTail(EditorFiles::NewText("TIT2", strTitle));
    pTag->AddTail(EditorFiles::NewText("TRCK", strTrack));
    ASSERT_TRUE(file.SaveTags(Tags::TAG_ID3V2));
}

// Makes one tagBATCHFILE per path with empty before and after values and a FALSE last member, then
// fills them all in one ReadBatchFiles call with an idle busy state. A failed read is recorded by
// the EXPECT, but the vector is still returned.
std::vector<tagBATCHFILE> ReadFiles(const std::vector<CString>& arrPaths)
{
    std::vector<tagBATCHFILE> arrFiles;
    for (const CString& strPath : arrPaths)
        arrFiles.push_back({strPath, {}, {}, FALSE});
    CIdleBusy busy;
    EXPECT_TRUE(ReadBatchFiles(arrFiles, busy, nullptr));
    return arrFiles;
}

} // namespace

// Each exported row holds what the files have now, so importing that text must request no change
// to any file.
TEST(CsvImportTest, AnUnchangedExportImportsAsNoChangeAndCellsAreTheFilesValues)
{
    CTempDir dir;
    MakeFile(dir, "a.mp3", u"Hello, \"world\"", u"3/12");
    // This file has an upper-case extension, and the filename field still loses it below ("b").
    MakeFile(dir, "b.MP3", u"Second", u"04");
    CFileAssocData a;
    CFileAssocData b;
    ASSERT_TRUE(a.Load(dir.StrPathOf("a.mp3")));
    ASSERT_TRUE(b.Load(dir.StrPathOf("b.MP3")));
    const std::vector<const CFileAssocData*> arrRecords{&a, &b};
    const std::vector<CString> arrPaths{a.GetFullPath(), b.GetFullPath()};

    // The list's columns in display order: the track as the file holds it, the size as shown.
    const std::vector<tagEXPORTCOLUMN> arrShown =
        GetExportColumns({CFileAssocData::FIELD_TRACK, CFileAssocData::FIELD_FILENAME,
                          CFileAssocData::FIELD_SIZE, CFileAssocData::FIELD_TITLE},
                         {u"Track#", u"Filename", u"Size", u"Title"}, FALSE);
    // Expected TRUE for these columns, so the read batch values are built and passed to
    // BuildExportTable.
    ASSERT_TRUE(NeedExportValues(arrShown));
    const std::vector<CsvRow> arrTable =
        BuildExportTable(arrShown, arrRecords, ReadFiles(arrPaths));
    // One heading row plus one row per record.
    ASSERT_EQ(arrTable.size(), 3u);
    // Path is put before the shown columns, which keep their display order and their headings.
    EXPECT_EQ(arrTable[0], (CsvRow{u"Path", u"Track#", u"Filename", u"Size", u"Title"}));
    // The title with a comma and quotes is kept as written. The Filename column keeps the
    // extension, and the size matches the list's own text.
    EXPECT_EQ(arrTable[1], (CsvRow{arrPaths[0], u"3/12", u"a.mp3",
                                   a.GetText(CFileAssocData::FIELD_SIZE), u"Hello, \"world\""}));

    // Every field: the name without its extension last.
    const std::vector<CsvRow> arrAll =
        BuildExportTable(GetExportColumns({}, {}, TRUE), arrRecords, ReadFiles(arrPaths));
    // With every field, the columns follow the batch-field order right after Path, hence the index
    // 1 + field.
    EXPECT_EQ(arrAll[0][1 + BATCH_ALBUM_ARTIST], CString(u"Album Artist"));
    EXPECT_EQ(arrAll[2][1 + BATCH_FILENAME], CString(u"b"));

    // Read back through the text, both tables leave every file as it is.
    for (const std::vector<CsvRow>* pTable : {&arrTable, &arrAll})
    {
        std::vector<CsvRow> arrRows;
        CString strError;
        // The table goes through WriteCsv and back through ReadCsv, so quoting and the heading row
        // must survive the text.
        ASSERT_TRUE(ReadCsv(WriteCsv(*pTable), arrRows, strError));
        tagIMPORTMAP map;
        ASSERT_TRUE(MapImportHeadings(arrRows.front(), map, strError));
        arrRows.erase(arrRows.begin());
        const tagIMPORTMATCH match = MatchImportRows(map, arrRows, arrPaths);
        // Both listed paths find a row, in list order.
        ASSERT_EQ(match.arrListed, (std::vector<size_t>{0, 1}));
        std::vector<tagBATCHFILE> arrFiles = ReadFiles(arrPaths);
        for (size_t i = 0; i < arrFiles.size(); ++i)
        {
            // match.arrRows[i] is the data row chosen for listed file i.
            ApplyImportRow(map, arrRows[match.arrRows[i]], arrFiles[i]);
            EXPECT_FALSE(arrFiles[i].IsChanged()) << i;
        }
    }
}

// Covers how headings map to columns, how rows are matched to listed files with a message for each
// rejected row, and how one row is applied to one file.
TEST(CsvImportTest, HeadingsMapToFieldsAndRowsToListedFiles)
{
    tagIMPORTMAP map;
    CString strError;
    // Without a Path column the headings are refused and a reason is given.
    EXPECT_FALSE(MapImportHeadings({u"Title", u"Filename"}, map, strError));
    EXPECT_FALSE(strError.IsEmpty());
    ASSERT_TRUE(MapImportHeadings(
        {u"Bitrate", u" title ", u"PATH", u"Track#", u"Filename", u"Title", u"Album Artist"}, map,
        strError));
    // "PATH" is recognised in any case, at column 2.
    EXPECT_EQ(map.nPathColumn, 2);
    // arrColumns keeps heading order: Title at 1, Track# at 3, Filename at 4 and Album Artist at
    // 6. Index 2 is therefore Filename, which is flagged as carrying an extension. GetFields lists
    // the same four fields in another order.
    ASSERT_EQ(map.arrColumns.size(), 4u); // the second "Title" and "Bitrate" ignored
    EXPECT_EQ(map.arrColumns[0].nColumn, 1u);
    EXPECT_TRUE(map.arrColumns[2].bWithExtension);
    EXPECT_EQ(map.GetFields(), (std::vector<EBatchField>{BATCH_TITLE, BATCH_ALBUM_ARTIST,
                                                         BATCH_TRACK, BATCH_FILENAME}));

    CTempDir dir;
    MakeFile(dir, "listed.mp3", u"Old", u"1");
    MakeFile(dir, "other.mp3", u"Other", u"2");
    const std::vector<CString> arrListed{dir.StrPathOf("unread.mp3"), dir.StrPathOf("listed.mp3")};
    const std::vector<CsvRow> arrRows{
        {u"", u"New", dir.StrPathOf("listed.mp3"), u"", u"Renamed.MP3"},
        {},
        {u"", u"x", dir.StrPathOf("other.mp3")},
        {u"", u"y", dir.StrPathOf("gone.mp3")},
        {u"", u"z", dir.StrPathOf("listed.mp3")},
        {u"", u"u", dir.StrPathOf("unread.mp3")},
        {u"", u"no path"}};
    // Row 1 and the row with no path are not counted in nNamingRows (5). The row for other.mp3 is
    // not in the list, gone.mp3 does not exist, and the second row for listed.mp3 is a duplicate.
    // Each of these gives one message, in row order. The first row for listed.mp3 wins.
    const tagIMPORTMATCH match = MatchImportRows(map, arrRows, arrListed);
    EXPECT_EQ(match.nNamingRows, 5u);
    EXPECT_EQ(match.arrListed, (std::vector<size_t>{0, 1}));
    // The list order picks the rows: unread.mp3 is listed first and gets row 5, listed.mp3 gets
    // row 0.
    EXPECT_EQ(match.arrRows, (std::vector<size_t>{5, 0}));
    ASSERT_EQ(match.arrMessages.size(), 3u);
    EXPECT_GE(match.arrMessages[0].Find(u"not in the list"), 0);
    EXPECT_GE(match.arrMessages[1].Find(u"does not exist"), 0);
    EXPECT_GE(match.arrMessages[2].Find(u"more than one row"), 0);

    // The row is the wanted state: an empty or missing cell empties the field, the file's own
    // extension comes off the name; a file that could not be read stays as it is.
    std::vector<tagBATCHFILE> arrFiles = ReadFiles(arrListed);
    // The row's empty track cell and its missing Album Artist cell empty those fields.
    // "Renamed.MP3" loses the file's own extension even though the case differs.
    ApplyImportRow(map, arrRows[0], arrFiles[1]);
    EXPECT_EQ(arrFiles[1].after[BATCH_TITLE], CString(u"New"));
    EXPECT_TRUE(arrFiles[1].after[BATCH_TRACK].IsEmpty());
    EXPECT_EQ(arrFiles[1].after[BATCH_FILENAME], CString(u"Renamed"));
    // unread.mp3 does not exist, so its read failed, and applying a row leaves it unchanged.
    ApplyImportRow(map, arrRows[5], arrFiles[0]);
    EXPECT_FALSE(arrFiles[0].IsChanged());
    // ".txt" is not the file's own extension, so the name is kept whole.
    ApplyImportRow(map, {u"", u"Old", u"", u"1", u"listed.txt"}, arrFiles[1]);
    EXPECT_EQ(arrFiles[1].after[BATCH_FILENAME], CString(u"listed.txt"));
}
