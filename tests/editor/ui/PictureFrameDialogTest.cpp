// The picture frame dialog with real image files: what a frame opens with, loading a picture
// from a file, the clipboard or a drop, saving it in a chosen format, and what OK and Cancel
// leave in the frame.
#include "editor/ui/PictureFrameDialog.h"
#include "base/FileException.h"
#include "browser/ui/FileDialogFolder.h"
#include "browser/ui/QtString.h"
#include "editor/ui/PicturePreview.h"
#include "fixtures/TempDir.h"
#include "tags/id3v2/frames/PictureFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <utility>

using Tags::ID3v2Tag::CPictureFrame;

namespace
{

// The standard eight-byte signature at the start of every PNG file.
const QByteArray PngSignature("\x89PNG\r\n\x1a\n");
// The message expected when picture bytes cannot be decoded.
const QString LoadFailed =
    QStringLiteral("Load image failed.\nThe image maybe damaged or be in unsupported format.");

// Answers the file dialogs as the user would, with the path and the format's entry set
// beforehand, keeps the filters they offered, and reaches the controls by their ids.
class CTestPictureDialog : public CPictureFrameDialog
{
public:
    // Edits the frame with fn acting once the dialog shows; a dialog fn left open is cancelled.
    BOOL Run(CPictureFrame& frame, std::function<void()> fn)
    {
        // fn runs once, after the dialog shows; see showEvent.
        m_fn = std::move(fn);
        // Returns EditFrame's result, TRUE when the dialog was accepted.
        return EditFrame(&frame);
    }

    template <class T = QWidget> T* Control(const char* szID) const
    {
        // Looks up a descendant by its object name, which is the control's id; returns null when
        // none matches.
        return findChild<T*>(QLatin1String(szID));
    }
    // The label that shows a picture's size, such as "64x48 (px)", and stays empty when there is
    // no picture.
    QString SizeText() const { return Control<QLabel>("1015")->text(); }
    QString PreviewText() const { return Control<CPicturePreview>("1014")->GetText(); }
    // The control with that id must exist.
    bool IsEnabled(const char* szID) const { return Control(szID)->isEnabled(); }
    void Click(const char* szID) const { QTest::mouseClick(Control(szID), Qt::LeftButton); }

    QString m_strOpenPath;
    QString m_strSavePath;
    // GetSavePath selects the first filter whose whole text is this word followed by a space and
    // more text, so "PNG" matches "PNG (*.png)".
    QString m_strSaveFormat = QStringLiteral("PNG"); // the entry chosen, by its first word
    // The filters offered by the latest open and save requests, for tests to inspect.
    tagIMAGEFILTER m_openFilter;
    tagIMAGEFILTER m_saveFilter;

protected:
    // Stands in for the open file dialog: records the filters and returns the preset path.
    QString GetOpenPath(const tagIMAGEFILTER& filter) override
    {
        m_openFilter = filter;
        return m_strOpenPath;
    }

    QString GetSavePath(const tagIMAGEFILTER& filter, int& nFilter) override
    {
        m_saveFilter = filter;
        // QStringList::indexOf with a regular expression needs the whole entry to match. With no
        // matching entry, nFilter becomes -1.
        nFilter = static_cast<int>(
            filter.arrFilters.indexOf(QRegularExpression(m_strSaveFormat + QStringLiteral(" .*"))));
        return m_strSavePath;
    }

    // The base class's handling runs first, so the dialog is fully shown before fn is queued.
    void showEvent(QShowEvent* pEvent) override
    {
        CPictureFrameDialog::showEvent(pEvent);
        // Without a pending fn, as on any later show, nothing is queued.
        if (!m_fn)
            return;
        const auto Act = [this]
        {
            // m_fn is cleared before it is called, so fn runs at most once even if the dialog
            // shows again.
            std::exchange(m_fn, nullptr)();
            // A dialog left open by fn is rejected, so EditFrame returns.
            if (isVisible())
                reject();
        };
        // Queued, so fn runs from the dialog's own event loop after the show has completed.
        QMetaObject::invokeMethod(this, Act, Qt::QueuedConnection);
    }

private:
    // Set by Run and used by showEvent.
    std::function<void()> m_fn;
};

// Records every message box and closes it as soon as it shows.
class CMessageBoxes : public QObject
{
public:
    // Filters events for the whole application, so boxes from any dialog are seen. The object must
    // live until the dialog under test has finished.
    CMessageBoxes() { qApp->installEventFilter(this); }
    ~CMessageBoxes() override { qApp->removeEventFilter(this); }

    // On a box's Show event, its text and icon are kept and done(Ok) is queued, so the box closes
    // once its loop runs. Returning false lets every event go on as normal.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        auto* pBox = qobject_cast<QMessageBox*>(pObject);
        if (pBox && pEvent->type() == QEvent::Show)
        {
            m_arrTexts.append(pBox->text());
            m_arrIcons.append(pBox->icon());
            QMetaObject::invokeMethod(
                pBox, [pBox] { pBox->done(QMessageBox::Ok); }, Qt::QueuedConnection);
        }
        return false;
    }

    QStringList m_arrTexts;
    QList<QMessageBox::Icon> m_arrIcons;
};

QByteArray ReadBytes(const QString& strPath)
{
    QFile file(strPath);
    // Returns an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray FrameBytes(const CPictureFrame& frame)
{
    // Copies the frame's bytes, so they can be compared with a file's.
    return QByteArray(reinterpret_cast<const char*>(frame.GetData()),
                      static_cast<qsizetype>(frame.GetDataSize()));
}

// A frame of a picture (bytes of an image file) and its MIME type.
void SetPicture(CPictureFrame& frame, const QByteArray& bytes, const char16_t* pszMime = u"")
{
    frame.SetData(reinterpret_cast<const BYTE*>(bytes.constData()),
                  static_cast<UINT>(bytes.size()));
    // The default MIME type is empty, as when the frame does not name one.
    frame.m_strMimeType = CString(pszMime);
}

// The smallest rectangle holding every red pixel of the image.
QRect FindRed(const QImage& image)
{
    QRect found;
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            const QColor color = image.pixelColor(x, y);
            // Red within tolerance, so lossy formats and scaling still count.
            if (color.red() > 200 && color.green() < 60 && color.blue() < 60)
                found |= QRect(x, y, 1, 1);
        }
    }
    // Empty when no red pixel was found.
    return found;
}

} // namespace

class PictureFrameDialogTest : public QObject
{
    Q_OBJECT

    // The system's code for a file that is not there.
    static LONG MissingFileError()
    {
#ifdef _WIN32
        // The Windows error code for a missing file.
        return 2; // ERROR_FILE_NOT_FOUND
#else
        // The POSIX error code for a missing file.
        return ENOENT;
#endif
    }

    // Spelt as the program shows paths: with the system's separators.
    QString PathOf(const std::string& strName) const
    {
        // Paths in the expected messages use native separators, matching how the program shows
        // them.
        return QDir::toNativeSeparators(QString::fromStdString(m_pDir->PathOf(strName).string()));
    }

    // A red image file of the size in the format.
    QString WriteImage(const std::string& strName, int nWidth, int nHeight, const char* szFormat)
    {
        QImage image(nWidth, nHeight, QImage::Format_ARGB32);
        image.fill(Qt::red);
        // Returns an empty path when the image could not be saved.
        return image.save(PathOf(strName), szFormat) ? PathOf(strName) : QString();
    }

    // A fresh temporary folder for each test, removed in cleanup.
    std::unique_ptr<Fixtures::CTempDir> m_pDir;

private slots:
    void initTestCase()
    {
        // The offscreen platform wants a private runtime folder.
        const QByteArray dir = qgetenv("XDG_RUNTIME_DIR");
        if (!dir.isEmpty())
        {
            // Owner-only access, applied only when the variable is set.
            std::filesystem::create_directories(dir.constData());
            ::chmod(dir.constData(), 0700);
        }
    }

    void init()
    {
        m_pDir = std::make_unique<Fixtures::CTempDir>();
        // An empty clipboard keeps the paste button ("1019") disabled at the start of each test.
        QGuiApplication::clipboard()->clear();
    }

    void cleanup()
    {
        m_pDir.reset();
    }

    void newFrameOpensWithoutPicture()
    {
        CPictureFrame frame;
        CTestPictureDialog dialog;
        const auto Check = [&]
        {
            auto* pType = dialog.Control<QComboBox>("1012");
            // 21 picture types, starting with Other and ending with PublisherLogo.
            QCOMPARE(pType->count(), 21);
            QCOMPARE(pType->itemText(0), QStringLiteral("Other"));
            QCOMPARE(pType->itemText(20), QStringLiteral("PublisherLogo"));
            // A new frame starts as FrontCover; after OK the frame holds type 3.
            QCOMPARE(pType->currentText(), QStringLiteral("FrontCover"));
            auto* pDescription = dialog.Control<QLineEdit>("1013");
            QVERIFY(pDescription->text().isEmpty());
            // At most 64 characters can be typed into the description.
            QCOMPARE(pDescription->maxLength(), 64);
            QVERIFY(dialog.SizeText().isEmpty());
            QCOMPARE(dialog.PreviewText(), QStringLiteral("Please select a picture"));
            QCOMPARE(dialog.Control("1016")->toolTip(), QStringLiteral("Select Cover"));
            QCOMPARE(dialog.Control("1019")->toolTip(), QStringLiteral("Paste Cover"));
            QVERIFY(dialog.IsEnabled("1016"));
            // Save, copy and paste are disabled while there is no picture; paste stays disabled
            // because init emptied the clipboard.
            QVERIFY(!dialog.IsEnabled("1017"));
            QVERIFY(!dialog.IsEnabled("1018"));
            QVERIFY(!dialog.IsEnabled("1019"));
            // Return in the description presses OK.
            QTest::keyClick(pDescription, Qt::Key_Return);
        };
        // Return accepts the dialog, so Run returns TRUE and the frame takes the dialog's values.
        QVERIFY(dialog.Run(frame, Check));
        QCOMPARE(frame.GetDataSize(), 0u);
        QVERIFY(frame.m_strMimeType.IsEmpty());
        QCOMPARE(frame.m_nPictureType, 3);
        QVERIFY(frame.m_strDescription.IsEmpty());
    }

    // Each row gives a file name, the format it is written in, and the MIME type the frame must
    // receive.
    void selectKeepsFileBytesAndTakesMimeFromName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("mime");
        QTest::newRow("png") << "cover.png"
                             << "PNG"
                             << "image/png";
        QTest::newRow("JPG") << "photo.JPG"
                             << "JPEG"
                             << "image/jpeg";
        // The expected type keeps the extension's case for .PNG, while .JPG is expected as
        // image/jpeg.
        QTest::newRow("PNG") << "art.PNG"
                             << "PNG"
                             << "image/PNG";
    }

    void selectKeepsFileBytesAndTakesMimeFromName()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        QFETCH(QString, mime);
        CPictureFrame frame;
        CTestPictureDialog dialog;
        // The file the open request will return when the Select button ("1016") is clicked.
        dialog.m_strOpenPath = WriteImage(name.toStdString(), 64, 48, qPrintable(format));
        const auto Select = [&]
        {
            QTest::keyClicks(dialog.Control("1013"), QStringLiteral("Front"));
            // Down moves the type one entry on, from the default 3 to 4.
            QTest::keyClick(dialog.Control("1012"), Qt::Key_Down);
            dialog.Click("1016");
            // The filters offered by the open request.
            const QStringList& arrFilters = dialog.m_openFilter.arrFilters;
            QVERIFY(arrFilters.value(0).startsWith(QStringLiteral("All Formats (")));
            QVERIFY(arrFilters.value(0).contains(QStringLiteral("*.jpg")));
            QVERIFY(arrFilters.contains(QStringLiteral("PNG (*.png)")));
            // The file's size is shown, and the typed description survives the load.
            QCOMPARE(dialog.SizeText(), QStringLiteral("64x48 (px)"));
            QCOMPARE(dialog.Control<QLineEdit>("1013")->text(), QStringLiteral("Front"));
            // With a picture loaded, save and copy become enabled.
            QVERIFY(dialog.IsEnabled("1017"));
            QVERIFY(dialog.IsEnabled("1018"));
            dialog.Click("1");
        };
        QVERIFY(dialog.Run(frame, Select));
        // The frame keeps the file's bytes unchanged, with the MIME type taken from the name.
        QCOMPARE(ToQString(frame.m_strMimeType), mime);
        QCOMPARE(FrameBytes(frame), ReadBytes(dialog.m_strOpenPath));
        QCOMPARE(ToQString(frame.m_strDescription), QStringLiteral("Front"));
        QCOMPARE(frame.m_nPictureType, 4);
    }

    // Each row gives an image size, the expected size text, and where its red pixels must land in
    // the grabbed preview.
    void previewFitsBoxCentred_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QRect>("preview");
        // The box is 200 x 180 inside the control's 1-pixel border.
        QTest::newRow("wide, scaled") << 1000 << 500 << "1000x500 (px)" << QRect(1, 41, 200, 100);
        // Images smaller than the box keep their own size and are centred. 100x80 in the 200x180
        // box gives ((200 − 100) / 2 + 1, (180 − 80) / 2 + 1) = (51, 51). The wide row scales
        // 1000x500 to 200x100: y = (180 − 100) / 2 + 1 = 41.
        QTest::newRow("small, own size") << 100 << 80 << "100x80 (px)" << QRect(51, 51, 100, 80);
    }

    void previewFitsBoxCentred()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, size);
        QFETCH(QRect, preview);
        CPictureFrame frame;
        SetPicture(frame, ReadBytes(WriteImage("picture.png", width, height, "PNG")));
        CTestPictureDialog dialog;
        const auto Check = [&]
        {
            QCOMPARE(dialog.SizeText(), size);
            auto* pPreview = dialog.Control<CPicturePreview>("1014");
            // The control is 202 x 182: the 200 x 180 box plus a 1-pixel border on each side.
            QCOMPARE(pPreview->size(), QSize(202, 182));
            QVERIFY(pPreview->GetText().isEmpty());
            // Grabs the control as drawn and locates the red image within it.
            QCOMPARE(FindRed(pPreview->grab().toImage()), preview);
        };
        // Returns FALSE, because Run rejects the dialog that Check left open.
        dialog.Run(frame, Check);
    }

    void extractSavesInChosenFormat()
    {
        CPictureFrame frame;
        // Stored as JPEG, so writing PNG data shows that the chosen format, not the stored one,
        // decides the saved bytes.
        SetPicture(frame, ReadBytes(WriteImage("stored.jpg", 30, 20, "JPEG")), u"image/jpeg");
        CTestPictureDialog dialog;
        CMessageBoxes boxes;
        const auto Extract = [&]
        {
            // A name with no extension.
            dialog.m_strSavePath = PathOf("plain");
            dialog.Click("1017");
            // The save request offers no "All" entry first.
            QVERIFY(!dialog.m_saveFilter.arrFilters.value(0).startsWith(QStringLiteral("All")));
            // The chosen format's extension is added, and the bare name is not created.
            QVERIFY(ReadBytes(PathOf("plain.png")).startsWith(PngSignature));
            QVERIFY(!QFile::exists(PathOf("plain")));
            // A name with an extension keeps it, with the chosen format's data.
            dialog.m_strSavePath = PathOf("named.jpg");
            dialog.Click("1017");
            // The name keeps its .jpg, yet the data is PNG, and no second extension is added.
            QVERIFY(ReadBytes(PathOf("named.jpg")).startsWith(PngSignature));
            QVERIFY(!QFile::exists(PathOf("named.jpg.png")));

            // JPEG is chosen for the last save, into a folder that does not exist.
            dialog.m_strSaveFormat = QStringLiteral("JPEG");
            // As a file dialog gives it: with "/" on every system.
            dialog.m_strSavePath = QDir::fromNativeSeparators(PathOf("missing/cover.jpg"));
            // This save fails; the recorded box is checked after Run.
            dialog.Click("1017");
        };
        dialog.Run(frame, Extract);
        // Only one box appears, for the failed save. It shows the path with native separators,
        // though the path was given with "/".
        QCOMPARE(boxes.m_arrTexts, QStringList(QStringLiteral("Enable to save image.\nPath: '%1'")
                                                   .arg(PathOf("missing/cover.jpg"))));
        QCOMPARE(boxes.m_arrIcons, QList<QMessageBox::Icon>{QMessageBox::Critical});
    }

    // Copy, then paste, must store JPEG data and keep the description typed in between.
    void copyThenPasteStoresJpeg()
    {
        // The left half transparent: pasted as JPEG, that half is white.
        QImage image(40, 30, QImage::Format_ARGB32);
        // Every pixel starts transparent; the loop below paints the right half blue.
        image.fill(Qt::transparent);
        for (int y = 0; y < 30; ++y)
        {
            for (int x = 20; x < 40; ++x)
                image.setPixelColor(x, y, Qt::blue);
        }
        QVERIFY(image.save(PathOf("half.png"), "PNG"));
        CPictureFrame frame;
        // The stored picture is a PNG with transparency.
        SetPicture(frame, ReadBytes(PathOf("half.png")), u"image/png");
        CTestPictureDialog dialog;
        const auto CopyPaste = [&]
        {
            QVERIFY(!dialog.IsEnabled("1019"));
            // Copy ("1018") fills the clipboard, which enables paste.
            dialog.Click("1018");
            QVERIFY(dialog.IsEnabled("1019"));
            QTest::keyClicks(dialog.Control("1013"), QStringLiteral("typed"));
            // Paste replaces the picture with the clipboard's image, which has the same size.
            dialog.Click("1019");
            QCOMPARE(dialog.SizeText(), QStringLiteral("40x30 (px)"));
            dialog.Click("1");
        };
        QVERIFY(dialog.Run(frame, CopyPaste));
        // A pasted picture is stored as JPEG, whatever format it came from.
        QCOMPARE(ToQString(frame.m_strMimeType), QStringLiteral("image/jpeg"));
        QCOMPARE(ToQString(frame.m_strDescription), QStringLiteral("typed"));
        const QByteArray bytes = FrameBytes(frame);
        // Every JPEG file starts with these three bytes.
        QVERIFY(bytes.startsWith("\xFF\xD8\xFF"));
        const QImage pasted = QImage::fromData(bytes, "JPEG");
        QCOMPARE(pasted.size(), QSize(40, 30));
        // The transparent half comes back nearly white, lightness above 240, and the blue half
        // stays blue.
        QVERIFY(pasted.pixelColor(5, 15).lightness() > 240);
        QVERIFY(pasted.pixelColor(35, 15).blue() > 200);
    }

    void droppedImageFileLoads()
    {
        const QString strPath = WriteImage("dropped.png", 50, 40, "PNG");
        CPictureFrame frame;
        CTestPictureDialog dialog;
        const auto Drop = [&]
        {
            // Over the preview, which leaves the drop to the dialog.
            QWindow* pWindow = dialog.windowHandle();
            // The drop is aimed at the centre of the preview, mapped into the dialog's
            // coordinates.
            QWidget* pPreview = dialog.Control("1014");
            const QPoint at = pPreview->mapTo(&dialog, pPreview->rect().center());
            QMimeData web;
            // A web URL, which is not a local file, so the drag must be refused.
            web.setUrls({QUrl(QStringLiteral("https://example.org/cover.png"))});
            QDragEnterEvent refused(at, Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
            QGuiApplication::sendEvent(pWindow, &refused);
            QVERIFY(!refused.isAccepted());
            // Ends the refused drag before the next one starts.
            QDragLeaveEvent leave;
            QGuiApplication::sendEvent(pWindow, &leave);

            QMimeData file;
            // A local image file, which the dialog must accept and load.
            file.setUrls({QUrl::fromLocalFile(strPath)});
            QDragEnterEvent enter(at, Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
            QGuiApplication::sendEvent(pWindow, &enter);
            // The drag is only accepted on enter for the local file.
            QVERIFY(enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
            QGuiApplication::sendEvent(pWindow, &drop);
            QVERIFY(drop.isAccepted());
            // Lets any queued handling of the drop finish before the size is checked.
            QCoreApplication::processEvents();
            QCOMPARE(dialog.SizeText(), QStringLiteral("50x40 (px)"));
            dialog.Click("1");
        };
        QVERIFY(dialog.Run(frame, Drop));
        // The frame keeps the dropped file's bytes, with the MIME type taken from its name.
        QCOMPARE(ToQString(frame.m_strMimeType), QStringLiteral("image/png"));
        QCOMPARE(FrameBytes(frame), ReadBytes(strPath));
    }

    void undecodableStoredPictureIsKept()
    {
        // Bytes that no image decoder reads.
        const QByteArray stored("not a picture at all");
        // 70 characters, longer than the description's limit of 64.
        const QString strLong(70, QLatin1Char('d'));
        CPictureFrame frame;
        SetPicture(frame, stored, u"image/webp");
        // 25 lies outside the 21 entries of the type box.
        frame.m_nPictureType = 25;
        frame.m_strDescription = ToCString(strLong);
        CTestPictureDialog dialog;
        CMessageBoxes boxes;
        const auto Check = [&]
        {
            QCOMPARE(dialog.PreviewText(), QStringLiteral("Please select a picture"));
            QVERIFY(dialog.SizeText().isEmpty());
            QVERIFY(!dialog.IsEnabled("1017"));
            // An out-of-range type leaves the type box with no selection, yet OK keeps the frame's
            // own type.
            QCOMPARE(dialog.Control<QComboBox>("1012")->currentIndex(), -1);
            dialog.Click("1");
        };
        // Opening the frame shows the load failure once, as a critical box.
        QVERIFY(dialog.Run(frame, Check));
        QCOMPARE(boxes.m_arrTexts, QStringList(LoadFailed));
        QCOMPARE(boxes.m_arrIcons, QList<QMessageBox::Icon>{QMessageBox::Critical});
        // OK leaves the undecodable bytes and their MIME type as they were.
        QCOMPARE(FrameBytes(frame), stored);
        QCOMPARE(ToQString(frame.m_strMimeType), QStringLiteral("image/webp"));
        QCOMPARE(frame.m_nPictureType, 25);
        // Longer than can be typed, yet not cut.
        QCOMPARE(ToQString(frame.m_strDescription), strLong);
    }

    void failedSelectKeepsCurrentPicture()
    {
        const QByteArray stored = ReadBytes(WriteImage("stored.png", 30, 20, "PNG"));
        // A file named like a PNG that holds only text.
        QFile text(PathOf("notes.png"));
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("just words") > 0);
        text.close();
        CPictureFrame frame;
        SetPicture(frame, stored, u"image/png");
        CTestPictureDialog dialog;
        CMessageBoxes boxes;
        const auto Select = [&]
        {
            // Decoding fails: the load-failed message, with a critical icon.
            dialog.m_strOpenPath = PathOf("notes.png");
            dialog.Click("1016");
            // A path that does not exist: the system's message for a missing file, with a warning
            // icon.
            dialog.m_strOpenPath = PathOf("gone.png");
            dialog.Click("1016");
            // Neither failure replaced the picture, which is still 30 x 20.
            QCOMPARE(dialog.SizeText(), QStringLiteral("30x20 (px)"));
            dialog.Click("1");
        };
        QVERIFY(dialog.Run(frame, Select));
        // Built from the same exception the dialog reports, so it matches the system's wording on
        // each platform.
        const QString strMissing =
            QStringLiteral("Load image failed.\n'%1'")
                .arg(ToQString(CFileException(CFileException::genericException, MissingFileError())
                                   .GetErrorMessage()));
        QCOMPARE(boxes.m_arrTexts, QStringList({LoadFailed, strMissing}));
        QCOMPARE(boxes.m_arrIcons,
                 QList<QMessageBox::Icon>({QMessageBox::Critical, QMessageBox::Warning}));
        QCOMPARE(FrameBytes(frame), stored);
        QCOMPARE(ToQString(frame.m_strMimeType), QStringLiteral("image/png"));
    }

    void fileTooLargeForAPictureIsRefusedBeforeItIsRead()
    {
        const QByteArray stored = ReadBytes(WriteImage("stored.png", 30, 20, "PNG"));
        // 64 GB long, yet sparse: nothing of it is on the disk.
        const std::filesystem::path huge = m_pDir->PathOf("huge.jpg");
        // Makes sure the file's folder exists before the file is created.
        std::filesystem::create_directories(huge.parent_path());
        // The temporary QFile creates an empty file and closes it at the end of the statement.
        QFile(QString::fromStdString(huge.string())).open(QIODevice::WriteOnly);
        // 64 << 30 bytes is 64 GiB, set without writing any data.
        std::filesystem::resize_file(huge, 64ULL << 30);
        CPictureFrame frame;
        SetPicture(frame, stored, u"image/png");
        CTestPictureDialog dialog;
        // Both the Select button and the drop use this path.
        dialog.m_strOpenPath = PathOf("huge.jpg");
        CMessageBoxes boxes;
        const auto SelectAndDrop = [&]
        {
            QTest::keyClicks(dialog.Control("1013"), QStringLiteral("typed"));
            // Select is refused with the too-large message, and no read is made.
            dialog.Click("1016");
            QMimeData file;
            file.setUrls({QUrl::fromLocalFile(dialog.m_strOpenPath)});
            QWidget* pPreview = dialog.Control("1014");
            const QPoint at = pPreview->mapTo(&dialog, pPreview->rect().center());
            QDragEnterEvent enter(at, Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
            QGuiApplication::sendEvent(dialog.windowHandle(), &enter);
            QDropEvent drop(at, Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
            QGuiApplication::sendEvent(dialog.windowHandle(), &drop);
            // Waits until both refusals, from Select and from the drop, have shown their boxes.
            QTRY_COMPARE(boxes.m_arrTexts.size(), 2);
            // The dialog goes on with its picture and what was typed.
            QCOMPARE(dialog.SizeText(), QStringLiteral("30x20 (px)"));
            dialog.Click("1");
        };
        QVERIFY(dialog.Run(frame, SelectAndDrop));
        // The same message for both refusals, naming the path as it was given.
        const QString strTooLarge =
            QStringLiteral("The file '%1' is too large for a picture: a picture can be at most "
                           "64 MB.")
                .arg(dialog.m_strOpenPath);
        QCOMPARE(boxes.m_arrTexts, QStringList({strTooLarge, strTooLarge}));
        // The stored picture and the typed description survive both refusals.
        QCOMPARE(FrameBytes(frame), stored);
        QCOMPARE(ToQString(frame.m_strDescription), QStringLiteral("typed"));
    }

    void selectCoverOpensWhereAFileWasLastChosen()
    {
        std::filesystem::create_directories(m_pDir->PathOf("covers"));
        const QString strImage = WriteImage("covers/front.png", 8, 8, "PNG");
        // The folder the cover-folder getter reports as the last one chosen.
        CString strLast = ToCString(PathOf("covers"));
        CString strKept;
        CPictureFrame frame;
        // Qt's own file dialog, which can be driven on every system (Windows would show its own).
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        // The real dialog, not the test subclass, so the actual file dialog opens. The attribute
        // set above stays in force for the rest of this process.
        CPictureFrameDialog dialog;
        // The getter returns strLast, and strKept records what the dialog passes to the setter.
        dialog.SetCoverFolder(
            CFileDialogFolder([&] { return strLast; }, [&](const CString& str) { strKept = str; }));
        QString strShown;
        // Runs from the picture dialog's loop once that loop starts.
        QTimer::singleShot(
            0, &dialog,
            [&]
            {
                // Queued before Select is clicked, so it runs inside the file dialog's own loop.
                QTimer::singleShot(
                    0, &dialog,
                    [&]
                    {
                        auto* pFiles =
                            qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                        // If no file dialog is up, nothing is chosen; the click on OK below still
                        // ends the picture dialog.
                        if (!pFiles)
                            return;
                        // QDir::absolutePath uses "/" on every system, hence the
                        // fromNativeSeparators in the check below.
                        strShown = pFiles->directory().absolutePath();
                        auto* pName = pFiles->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                        QVERIFY(pName);
                        // A full path in the name field, and Return accepts the file dialog.
                        pName->setText(strImage);
                        QTest::keyClick(pName, Qt::Key_Return);
                    });
                // This click blocks until the file dialog closes; OK is clicked after that.
                QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("1016")),
                                  Qt::LeftButton);
                QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("1")),
                                  Qt::LeftButton);
            });
        // EditFrame is called directly, with no Run and no fn.
        QVERIFY(dialog.EditFrame(&frame));
        // The file dialog opened in the folder the getter gave.
        QCOMPARE(strShown, QDir::fromNativeSeparators(PathOf("covers")));
        // The chosen file's folder is passed back, in native spelling.
        QCOMPARE(ToQString(strKept), PathOf("covers"));
        QVERIFY(frame.GetDataSize() > 0);
    }

    void cancelLeavesFrameUnchanged()
    {
        const QByteArray stored = ReadBytes(WriteImage("stored.png", 30, 20, "PNG"));
        CPictureFrame frame;
        SetPicture(frame, stored, u"image/png");
        // Type 0 and "Old" are values the dialog is about to change before it is cancelled.
        frame.m_nPictureType = 0;
        frame.m_strDescription = CString(u"Old");
        CTestPictureDialog dialog;
        // A different picture, loaded by the Select click below.
        dialog.m_strOpenPath = WriteImage("other.jpg", 60, 60, "JPEG");
        const auto ChangeAndCancel = [&]
        {
            dialog.Click("1016");
            QCOMPARE(dialog.SizeText(), QStringLiteral("60x60 (px)"));
            // Typing appends to "Old", changing the description before Esc.
            QTest::keyClicks(dialog.Control("1013"), QStringLiteral(" new"));
            QTest::keyClick(dialog.Control("1012"), Qt::Key_Down);
            // Esc rejects the dialog while the picture, description and type are all changed.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QVERIFY(!dialog.isVisible());
        };
        // A cancelled dialog returns FALSE and leaves the frame's bytes, MIME type, type and
        // description as they were.
        QVERIFY(!dialog.Run(frame, ChangeAndCancel));
        QCOMPARE(FrameBytes(frame), stored);
        QCOMPARE(ToQString(frame.m_strMimeType), QStringLiteral("image/png"));
        QCOMPARE(frame.m_nPictureType, 0);
        QCOMPARE(ToQString(frame.m_strDescription), QStringLiteral("Old"));
    }
};

// Builds a main function that creates the application and runs every private slot of the test
// class.
QTEST_MAIN(PictureFrameDialogTest)
#include "PictureFrameDialogTest.moc"
