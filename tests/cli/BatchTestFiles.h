// Shared by the command suites that change files: MP3 files with chosen ID3v2 fields, their
// values read back, and runs of the command line in-process.
#pragma once

#include "base/String.h"
#include "cli/CliMain.h"
#include "editor/BatchFields.h"
#include "fixtures/FileBytes.h"
#include "fixtures/Mp3Builder.h"
#include "fixtures/TempDir.h"
#include "tags/file/MpegFile.h"
#include "tags/id3v2/ID3v2.h"
#include "tags/id3v2/frames/TextFrame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

// Failure messages show texts as UTF-8.
inline void PrintTo(const CString& str, std::ostream* pStream)
{
    *pStream << '"' << str.ToUtf8() << '"';
}

namespace BatchTestFiles
{

// Writes 10 frames of MPEG-1 Layer III with an ID3v2.3 tag holding the fields that are given.
inline void WriteTagged(const std::filesystem::path& path, const CString& strTitle,
                        const CString& strArtist = CString(), const CString& strTrack = CString())
{
    Fixtures::CMp3Builder builder;
    builder.AddFrames(Fixtures::CMp3Builder::FrameSpec(), 10);
    Fixtures::WriteFileBytes(path, builder.Build());
    Tags::CMpegFile file(Fixtures::ToCString(path), FALSE);
    ASSERT_NE(file.m_hFile, INVALID_HANDLE_VALUE);
    Tags::ID3v2Tag::CID3v2* pTag = file.GetID3v2(TRUE);
    pTag->m_pHeader->m_nVersion = 3;
    const std::pair<const char*, CString> fields[] = {
        {"TIT2", strTitle}, {"TPE1", strArtist}, {"TRCK", strTrack}};
    for (const auto& [pszID, strValue] : fields)
    {
        if (strValue.IsEmpty())
            continue;
        auto pFrame = std::make_unique<Tags::ID3v2Tag::CTextFrame>(pszID, 3);
        pFrame->SetValues({strValue});
        pTag->AddTail(std::move(pFrame));
    }
    ASSERT_TRUE(file.SaveTags(Tags::TAG_ID3V2));
}

// The field as the bulk repairs read it.
inline CString ReadField(const std::filesystem::path& path, EBatchField field)
{
    tagBATCHVALUES values;
    EXPECT_TRUE(ReadBatchValues(Fixtures::ToCString(path), values)) << path;
    return values[field];
}

// A path as an argument: UTF-8.
inline std::string Arg(const std::filesystem::path& path)
{
    return Fixtures::ToCString(path).ToUtf8();
}

struct tagRUN
{
    int nStatus = -1;
    std::string strOut;
    std::string strErr;
};

// The command line run in-process with the default settings and no terminal.
inline tagRUN RunCommand(const std::vector<std::string>& args, const std::string& strIn = {})
{
    std::istringstream in(strIn);
    std::ostringstream out;
    std::ostringstream err;
    tagRUN run;
    run.nStatus = RunCli(args, in, out, err, nullptr, false);
    run.strOut = out.str();
    run.strErr = err.str();
    return run;
}

} // namespace BatchTestFiles
