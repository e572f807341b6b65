/*
 * Checks the rules behind the picture editor: the MIME type and default extension taken from a
 * file name or a format, the preview box and the fitted, centred rectangle inside it, the texts
 * and the picture type list the dialog shows, which cover buttons are enabled, and the size limit
 * for picture files. Each rule is a free function of plain values, so each case is one call
 * compared with its expected result.
 */
#include "EditorFiles.h"

#include "editor/PictureRules.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{

// Turns a size into a pair, so that EXPECT_EQ compares and prints both dimensions at once.
std::pair<int, int> Size(tagPICTURESIZE size)
{
    return {size.nWidth, size.nHeight};
}

} // namespace

TEST(PictureRulesTest, MimeTypeFromTheFileNameExtension)
{
    EXPECT_EQ(GetPictureMimeType(u"/pics/cover.JPG"), CString(u"image/jpeg"));
    EXPECT_EQ(GetPictureMimeType(u"/pics/cover.tif"), CString(u"image/tiff"));
    // Known extensions map to a fixed type whatever their case; others, such as PNG, are appended
    // in the case they are given.
    EXPECT_EQ(GetPictureMimeType(u"/pics/cover.PNG"), CString(u"image/PNG"));
    // Only the last dot of the name counts: "cover.tar.gif" gives gif.
    EXPECT_EQ(GetPictureMimeType(u"/pics/cover.tar.gif"), CString(u"image/gif"));
    // Without an extension the decoded format names the type; a dotted folder does not.
    EXPECT_EQ(GetPictureMimeType(u"/my.pics/cover"), CString(u"image/"));
    // The second argument, the decoded format, is mapped like an extension: jpg gives image/jpeg.
    EXPECT_EQ(GetPictureMimeType(u"/my.pics/cover", u"jpg"), CString(u"image/jpeg"));
}

TEST(PictureRulesTest, PreviewFitsTheBoxKeepingItsProportionsAndIsCentred)
{
    const tagPICTURESIZE box = GetPreviewBox(202, 182);
    // The box is the control size less 2 in each dimension: 202x182 gives 200x180.
    EXPECT_EQ(Size(box), std::make_pair(200, 180));
    // A wide image is fitted by its width: 1000x500 scaled to 200 wide gives 200x100.
    EXPECT_EQ(Size(GetPreviewSize({1000, 500}, box)), std::make_pair(200, 100));
    // An image that already fits inside the box is not enlarged.
    EXPECT_EQ(Size(GetPreviewSize({100, 80}, box)), std::make_pair(100, 80));
    // A tall image is fitted by its height: 500x1000 scaled to 180 high gives a width of 90.
    EXPECT_EQ(Size(GetPreviewSize({500, 1000}, box)), std::make_pair(90, 180));
    // A near-square image in a flat box is fitted by its height, never past the box.
    EXPECT_EQ(Size(GetPreviewSize({300, 290}, {200, 100})), std::make_pair(103, 100));
    // A sliver keeps a pixel; nothing to show gives no preview.
    EXPECT_EQ(Size(GetPreviewSize({100000, 1}, box)), std::make_pair(200, 1));
    // A zero width gives 0x0 rather than a one-pixel sliver.
    EXPECT_EQ(Size(GetPreviewSize({0, 100}, box)), std::make_pair(0, 0));

    // The rect centres the size in the whole control: 151 spare columns give a left of 76 and 82
    // spare rows give a top of 41, so an odd remainder puts the extra pixel on the left.
    const tagPICTURERECT rect = GetPreviewRect({51, 100}, {202, 182});
    EXPECT_EQ(std::make_pair(rect.nLeft, rect.nTop), std::make_pair(76, 41));
    EXPECT_EQ(Size({rect.nWidth, rect.nHeight}), std::make_pair(51, 100));
}

TEST(PictureRulesTest, TextsTypesAndButtons)
{
    EXPECT_EQ(FormatPictureSize(1000, 500), CString(u"1000x500 (px)"));
    EXPECT_EQ(GetPreviewPlaceholder(TRUE), CString(u"Unavailable preview"));
    EXPECT_EQ(GetPreviewPlaceholder(FALSE), CString(u"Please select a picture"));

    // There are 21 type names, indices 0 to 20, so type 21 selects nothing (-1).
    ASSERT_EQ(GetPictureTypeNames().size(), 21u);
    EXPECT_EQ(CString(GetPictureTypeNames()[20]), CString(u"PublisherLogo"));
    EXPECT_EQ(GetPictureTypeSelection(21), -1);
    // No selection keeps the type the frame holds.
    EXPECT_EQ(GetPictureTypeToStore(4, 3), 4);
    // A selection of -1 keeps the frame's type, even one past the list, such as 40.
    EXPECT_EQ(GetPictureTypeToStore(-1, 40), 40);

    // Extract and copy follow the first argument and paste follows the second.
    const tagCOVERBUTTONS buttons = GetCoverButtonStates(TRUE, FALSE);
    EXPECT_TRUE(buttons.bExtract && buttons.bCopy);
    EXPECT_FALSE(buttons.bPaste);
    EXPECT_TRUE(GetCoverButtonStates(FALSE, TRUE).bPaste);
    EXPECT_FALSE(GetCoverButtonStates(FALSE, TRUE).bCopy);
}

TEST(PictureRulesTest, SavedNamesGetTheFormatsExtensionWhenTheyHaveNone)
{
    // An extension is added only when the name has none; a dot in a folder name does not count,
    // and a trailing dot gets the extension after it.
    EXPECT_EQ(AddDefaultImageExtension(u"/out/cover", PICTURE_PNG), CString(u"/out/cover.png"));
    EXPECT_EQ(AddDefaultImageExtension(u"/out/cover.jpg", PICTURE_PNG), CString(u"/out/cover.jpg"));
    EXPECT_EQ(AddDefaultImageExtension(u"/out.d/cover", PICTURE_JPEG),
              CString(u"/out.d/cover.jpg"));
    EXPECT_EQ(AddDefaultImageExtension(u"/out/cover.", PICTURE_TIFF), CString(u"/out/cover.tif"));
    EXPECT_EQ(GetDefaultImageExtension(PICTURE_ICON), CString(u"ico"));
}

TEST(PictureRulesTest, PictureFilesUpTo64MBAreLoaded)
{
    // The limit is 64 << 20 bytes and includes that exact size; zero bytes is allowed.
    EXPECT_TRUE(IsPictureFileSizeAllowed(0));
    EXPECT_TRUE(IsPictureFileSizeAllowed(64ULL << 20));
    EXPECT_FALSE(IsPictureFileSizeAllowed((64ULL << 20) + 1));
    EXPECT_FALSE(IsPictureFileSizeAllowed(64ULL << 30));
}
