/*
 * Implements the command-line set, remove and convert commands. RunSet gathers FIELD=VALUE
 * operands and frame options into one tagSETCHANGES and builds a single action list and set of
 * ID3v1 values from it. Then, for each path, RunFileWrites calls back to apply the actions, the
 * per-description TXXX and per-type picture replacements, the ID3v1 fields and an optional picture
 * extraction, and finally to write the tags. RunRemove and RunConvert decide per file inside their
 * callbacks and return TRUE without writing when the file lacks the tags they act on. The
 * Get...Command functions bind each name, help text, option table and flag set to its Run
 * function.
 */
#include "cli/CliBatch.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "cli/CliPath.h"
#include "cli/FileWriteLoop.h"
#include "cli/FrameArguments.h"
#include "cli/PictureFiles.h"

#include "browser/PathKind.h"
#include "editor/ActionList.h"
#include "editor/BatchFields.h"
#include "editor/FrameKinds.h"
#include "editor/MultiTagWriting.h"
#include "editor/TagWriting.h"
#include "tags/file/MpegFile.h"
#include "tags/id3v2/ID3v2.h"
#include "tags/id3v2/frames/PictureFrame.h"
#include "tags/id3v2/frames/TextFrame.h"
#include "tags/id3v2/frames/UserTextFrame.h"

#include <memory>
#include <ostream>

using Tags::CMpegFile;
using Tags::ID3v2Tag::CFrame;
using Tags::ID3v2Tag::CID3v2;
using Tags::ID3v2Tag::CPictureFrame;
using Tags::ID3v2Tag::CTextFrame;
using Tags::ID3v2Tag::CUserTextFrame;

namespace
{

// The options of set: each entry gives the name, the placeholder of its value and the help text.
// kRemoveOptions uses nullptr as the placeholder for its flags.
const tagCLIOPTION kSetOptions[] = {
    {"--frame", "ID=VALUE", "set a text frame (TXXX:DESCRIPTION=VALUE a user text frame)"},
    {"--remove-frame", "ID", "remove every frame with the ID"},
    {"--picture", "FILE[:TYPE[:DESC]]",
     "attach a picture in place of its type's (0-20, front, back...)"},
    {"--extract-picture", "DIR", "write each file's pictures into the folder DIR"},
};

// Given neither flag, RunRemove removes both tags.
const tagCLIOPTION kRemoveOptions[] = {
    {"--v1", nullptr, "remove the ID3v1 tag"},
    {"--v2", nullptr, "remove the ID3v2 tag"},
};

// Removes the user text frames with the description and the pictures of the type that the
// changes replace, then adds the new ones. The multi-file editor's actions go by frame ID only,
// which would take every other TXXX frame and picture with them.
void ApplyDescribedFrames(CID3v2& tag, const tagSETCHANGES& changes)
{
    // Only TXXX entries are handled here, and GetSetActions skips them, so each --frame value is
    // applied by exactly one of the two.
    for (const tagFRAMEVALUE& value : changes.frames)
    {
        if (value.strID != "TXXX")
            continue;
        // Each entry removes before it adds, so with two TXXX:MOOD entries the second removes the
        // frame the first added, and the last value wins.
        tag.m_frames.remove_if(
            [&](const std::unique_ptr<CFrame>& pFrame)
            {
                const auto* pText = dynamic_cast<const CUserTextFrame*>(pFrame.get());
                return pText && pText->GetDescription() == value.strDescription;
            });
        // An empty value only removes: TXXX:MOOD= deletes every user text frame described MOOD and
        // adds none.
        if (value.strValue.IsEmpty())
            continue;
        auto pFrame = std::make_unique<CUserTextFrame>();
        pFrame->SetValues({value.strDescription, value.strValue});
        tag.AddTail(std::move(pFrame));
    }
    for (const tagPICTUREVALUE& picture : changes.pictures)
    {
        // Only pictures of the same type are dropped, so a new front cover replaces the old front
        // cover and leaves a back cover in place.
        tag.m_frames.remove_if(
            [&](const std::unique_ptr<CFrame>& pFrame)
            {
                const auto* pPicture = dynamic_cast<const CPictureFrame*>(pFrame.get());
                return pPicture && pPicture->m_nPictureType == picture.nType;
            });
        auto pFrame = std::make_unique<CPictureFrame>();
        pFrame->m_strMimeType = picture.strMimeType;
        pFrame->m_nPictureType = picture.nType;
        pFrame->m_strDescription = picture.strDescription;
        pFrame->SetData(picture.data.data(), static_cast<UINT>(picture.data.size()));
        tag.AddTail(std::move(pFrame));
    }
}

// The frame actions and ID3v1 values of the changes, as the bulk repairs make them: the fields
// through GetBatchChanges (so both tags agree as they do after the program's own edits), then
// the frames given by ID.
void GetSetActions(const tagSETCHANGES& changes, int nWriteVersion, CActionList& actions,
                   tagID3V1VALUES& values)
{
    // The --remove-frame IDs become the first actions of the list, ahead of the field and frame
    // actions added below.
    for (const std::string& strID : changes.removedFrames)
        actions.AddAction(ACTION_REMOVE, strID.c_str());
    // Every given field differs from its "before", so it is written even when the file already
    // holds the value; the others are equal and kept.
    tagBATCHVALUES before = changes.fields;
    for (int i = 0; i < BATCH_FIELD_COUNT; ++i)
    {
        // Worked example: title=Foo gives before "" and after "Foo", and title= gives before "-"
        // and after "". Both differ, so GetBatchChanges sets TIT2 in the first case and removes it
        // in the second.
        if (changes.arrGiven[i])
            before.arrValues[i] = changes.fields.arrValues[i].IsEmpty() ? CString(u"-") : CString();
    }
    // GetBatchChanges resets values to the keep values before filling in the given fields.
    GetBatchChanges(before, changes.fields, nWriteVersion, actions, values);
    for (const tagFRAMEVALUE& value : changes.frames)
    {
        // TXXX entries are left to ApplyDescribedFrames, which replaces them by description
        // instead of by ID.
        if (value.strID == "TXXX")
            continue;
        // An empty value removes every frame with the ID, as --remove-frame does.
        if (value.strValue.IsEmpty())
        {
            actions.AddAction(ACTION_REMOVE, value.strID.c_str());
            continue;
        }
        auto pFrame = CreateNewFrame(value.strID.c_str());
        // An ID whose new frame is not a CTextFrame adds no action, and the frame made for it is
        // discarded.
        if (auto* pText = dynamic_cast<CTextFrame*>(pFrame.get()))
        {
            pText->SetValues({value.strValue});
            actions.AddAction(ACTION_SET, value.strID.c_str(), std::move(pFrame));
        }
    }
}

// Reads --frame, --remove-frame and --picture; an empty text when they are good.
std::string ReadFrameOptions(const tagCLIARGS& args, tagSETCHANGES& changes)
{
    // The first bad argument ends the reading, and its message is returned. RunSet then stops with
    // a usage error and never uses the partly filled changes.
    for (const std::string& strArgument : args.GetValues("--frame"))
    {
        tagFRAMEVALUE frame;
        if (std::string strError = ParseFrameArgument(strArgument, frame); !strError.empty())
            return strError;
        changes.frames.push_back(std::move(frame));
    }
    for (const std::string& strID : args.GetValues("--remove-frame"))
    {
        if (std::string strError = CheckRemovedFrameID(strID); !strError.empty())
            return strError;
        changes.removedFrames.push_back(strID);
    }
    for (const std::string& strArgument : args.GetValues("--picture"))
    {
        tagPICTUREVALUE picture;
        if (std::string strError = LoadPictureArgument(strArgument, picture); !strError.empty())
            return strError;
        changes.pictures.push_back(std::move(picture));
    }
    return {};
}

// --dry-run: each file's path, its fields that would change from what they are to what they
// would be, and the frames that would be set or removed.
void PrintSetChanges(CCliContext& context, const std::vector<CString>& arrPaths,
                     const tagSETCHANGES& changes)
{
    // The frame lines do not depend on any file's tags, so they are built once and printed under
    // every file that is shown.
    std::vector<std::string> frameLines;
    for (const std::string& strID : changes.removedFrames)
        frameLines.push_back("  " + strID + ": removed");
    for (const tagFRAMEVALUE& frame : changes.frames)
    {
        std::string strName = frame.strID;
        // A user text frame is shown with its description, as "  TXXX:MOOD: -> ..." or "
        // TXXX:MOOD: removed".
        if (frame.strID == "TXXX")
            strName += ":" + frame.strDescription.ToUtf8();
        frameLines.push_back("  " + strName + ": " +
                             (frame.strValue.IsEmpty() ? std::string("removed")
                                                       : "-> " + QuoteValue(frame.strValue)));
    }
    for (const tagPICTUREVALUE& picture : changes.pictures)
        frameLines.push_back("  APIC " + std::to_string(picture.nType) + ": -> " +
                             picture.strMimeType.ToUtf8() + ", " +
                             std::to_string(picture.data.size()) + " bytes");
    for (tagBATCHFILE& file : ReadCliBatch(context, arrPaths))
    {
        // A file that could not be read is left out of the preview.
        if (!file.bRead)
            continue;
        for (int i = 0; i < BATCH_FIELD_COUNT; ++i)
        {
            // Only the given fields are overwritten. A field given with the value the file already
            // holds therefore shows no change here, although the real run writes it anyway.
            if (changes.arrGiven[i])
                file.after.arrValues[i] = changes.fields.arrValues[i];
        }
        // A file is printed when a field changes or when any frame change was given; in the second
        // case every read file shows the frame lines.
        if (!file.IsChanged() && frameLines.empty())
            continue;
        PrintBatchChanges(context.Out(), file);
        for (const std::string& strLine : frameLines)
            context.Out() << strLine << "\n";
    }
}

// Checks everything it can before touching a file, in this order: field operands, frame options,
// the extract folder, that there is work, that there are paths, the tag options and the ID3v2
// requirement. Only then does it preview or write.
int RunSet(CCliContext& context)
{
    const tagCLIARGS& args = context.GetArgs();
    tagSETCHANGES changes;
    size_t nFirstPath = 0;
    // nFirstPath becomes the index of the first operand that is not FIELD=VALUE, where the paths
    // begin.
    if (std::string strError = ReadFieldOperands(args.operands, changes, nFirstPath);
        !strError.empty())
        return context.UsageError(strError);
    if (std::string strError = ReadFrameOptions(args, changes); !strError.empty())
        return context.UsageError(strError);
    const bool bExtract = args.Has("--extract-picture");
    CString strExtractFolder;
    if (bExtract)
    {
        strExtractFolder = GetArgumentPath(args.GetValue("--extract-picture"));
        if (GetPathKind(strExtractFolder) != PATH_FOLDER)
            return context.UsageError("--extract-picture: " + args.GetValue("--extract-picture") +
                                      " is not a folder");
    }
    // Extraction alone counts as work, yet it never writes a file, because bChange stays false.
    const bool bChange = changes.HasFields() || changes.HasFrameChanges();
    if (!bChange && !bExtract)
        return context.UsageError("nothing to do: give FIELD=VALUE, --frame, --remove-frame, "
                                  "--picture or --extract-picture");
    if (nFirstPath >= args.operands.size())
        return context.UsageError("no file given");
    tagTAGOPTIONS options;
    if (!context.GetTagOptions(options))
        return CLI_EXIT_USAGE;
    // Frame changes are refused when the settings do not write ID3v2, since they would otherwise
    // be silently dropped.
    if (changes.HasFrameChanges() && !options.bWriteID3v2)
        return context.UsageError(
            "--frame, --remove-frame and --picture change the ID3v2 tag, which is not written");

    // A dry run writes nothing. With only --extract-picture it prints nothing and extracts
    // nothing.
    if (args.Has("--dry-run"))
    {
        if (bChange)
            PrintSetChanges(context, context.CollectPaths(nFirstPath), changes);
        return context.GetExitStatus();
    }

    CActionList actions;
    tagID3V1VALUES values = GetFieldsToKeep();
    // The actions and values are built once, before the loop, and the callback applies the same
    // ones to every file.
    GetSetActions(changes, options.nWriteVersion, actions, values);
    const std::vector<CString> arrPaths = context.CollectPaths(nFirstPath);
    RunFileWrites(context, arrPaths,
                  [&](CMpegFile& file, CString& strReason) -> BOOL
                  {
                      // In the multi-file editor's order: the frames, then the ID3v1 fields.
                      if (bChange && options.bWriteID3v2)
                      {
                          // The tag is requested with TRUE here. The extraction below passes FALSE
                          // and checks for nullptr instead.
                          ApplyActions(file, actions);
                          ApplyDescribedFrames(*file.GetID3v2(TRUE), changes);
                      }
                      if (bChange && options.bWriteID3v1)
                          ApplyID3v1Fields(file, values);
                      // Extraction runs after the changes, so a picture added by --picture in the
                      // same run is among those written to the folder.
                      if (bExtract)
                      {
                          const CID3v2* pTag = file.GetID3v2(FALSE);
                          if (pTag && !ExtractPictures(*pTag, file.GetFilePath(), strExtractFolder,
                                                       strReason))
                              return FALSE;
                      }
                      // With nothing to change, the callback returns TRUE without writing, so
                      // extraction never rewrites a file.
                      return !bChange ||
                             WriteFileTags(file, options.bWriteID3v1, options.bWriteID3v2,
                                           options.nWriteVersion, options.nTextEncoding);
                  });
    return context.GetExitStatus();
}

int RunRemove(CCliContext& context)
{
    const tagCLIARGS& args = context.GetArgs();
    if (args.operands.empty())
        return context.UsageError("no file given");
    // Neither flag means both. --v1 alone passes (true, false).
    const bool bNeither = !args.Has("--v1") && !args.Has("--v2");
    const UINT nFlags =
        GetRemoveTagFlags(bNeither || args.Has("--v1"), bNeither || args.Has("--v2"));
    RunFileWrites(context, context.CollectPaths(0),
                  [nFlags](CMpegFile& file, CString&) -> BOOL
                  {
                      // A file without the tag has nothing to lose; it is not even written.
                      const UINT nPresent =
                          nFlags & GetRemoveTagFlags(file.HasID3v1(), file.HasID3v2());
                      return nPresent == 0 || TryRemoveTags(file, nPresent);
                  });
    return context.GetExitStatus();
}

int RunConvert(CCliContext& context)
{
    const tagCLIARGS& args = context.GetArgs();
    // The version written comes from options.nWriteVersion, which GetTagOptions fills in below.
    if (!args.Has("--id3v2-version"))
        return context.UsageError("--id3v2-version 3|4 is needed");
    if (args.operands.empty())
        return context.UsageError("no file given");
    tagTAGOPTIONS options;
    if (!context.GetTagOptions(options))
        return CLI_EXIT_USAGE;
    RunFileWrites(context, context.CollectPaths(0),
                  [&options](CMpegFile& file, CString&) -> BOOL
                  {
                      // The frames are converted as the tag is rendered in its new version.
                      return !file.HasID3v2() ||
                             WriteFileTags(file, FALSE, TRUE, options.nWriteVersion,
                                           options.nTextEncoding);
                  });
    return context.GetExitStatus();
}

} // namespace

// The command record is a function-local static built on the first call; every call returns the
// same reference.
const tagCLICOMMAND& GetSetCommand()
{
    static const tagCLICOMMAND command{
        "set",
        "set [OPTIONS] FIELD=VALUE... PATH...",
        "Sets tag fields and frames.",
        "Sets the fields and frames of each file's tags, as the tag editors write them. FIELD is\n"
        "title, artist, album, albumartist, year, track, genre or comment; an empty VALUE clears\n"
        "the field. The first operand that is no FIELD=VALUE starts the paths (write a path\n"
        "that looks like one as ./NAME=VALUE.mp3). Which tags are written, the ID3v2 version\n"
        "and the text encoding come from the program's settings and the options below.\n",
        kSetOptions,
        CLI_PATHS | CLI_TAG_WRITE | CLI_DRY_RUN,
        RunSet};
    return command;
}

const tagCLICOMMAND& GetRemoveCommand()
{
    // remove takes only CLI_PATHS, so no tag options are read for it.
    static const tagCLICOMMAND command{
        "remove",
        "remove [--v1] [--v2] PATH...",
        "Removes tags.",
        "Removes the ID3v1 tag (--v1), the ID3v2 tag (--v2) or, with neither, both from each\n"
        "file. A file without the tag is left as it is.\n",
        kRemoveOptions,
        CLI_PATHS,
        RunRemove};
    return command;
}

const tagCLICOMMAND& GetConvertCommand()
{
    // convert has no option table of its own, and unlike set it takes no CLI_DRY_RUN.
    static const tagCLICOMMAND command{
        "convert",
        "convert --id3v2-version 3|4 PATH...",
        "Rewrites ID3v2 tags in another version.",
        "Rewrites each file's ID3v2 tag as ID3v2.3 or ID3v2.4, its frames converted to that\n"
        "version, in the text encoding of the settings or --encoding (utf8 in 2.4 only). A\n"
        "file without an ID3v2 tag is left as it is.\n",
        {},
        CLI_PATHS | CLI_TAG_WRITE,
        RunConvert};
    return command;
}
