/*
 * Builds MP3 fixtures for the window tests and supplies test doubles for the busy host, modal
 * dialogs, file dialogs and the desktop launcher. CTestBusyHost records status texts. Once armed
 * by PressEscapeAfter, it posts an Esc key press after the n-th "Reading file" text, and its
 * application-wide event filter turns that press into a flag that the next PollEscape returns and
 * clears. CModalHandler polls every 5 ms for the active modal widget and hands each new one to its
 * callback once, and ChooseFile drives a Qt file dialog from such a callback. CRecordingLauncher
 * only records URLs and paths and answers with its configured flags.
 */
#include "UiFiles.h"

#include "fixtures/FileBytes.h"
#include "fixtures/Mp3Builder.h"
#include "tags/file/MpegFile.h"
#include "tags/id3v1/ID3v1.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <sys/stat.h>

namespace UiFiles
{

bool WriteUntagged(const Fixtures::CTempDir& dir, const std::string& strName)
{
    // A Xing frame followed by 8 plain frames; success is judged only by the file existing
    // afterwards.
    Fixtures::CMp3Builder builder;
    builder.AddXingFrame(Fixtures::CMp3Builder::FrameSpec());
    builder.AddFrames(Fixtures::CMp3Builder::FrameSpec(), 8);
    builder.WriteTo(dir.PathOf(strName));
    return std::filesystem::exists(dir.PathOf(strName));
}

bool WriteMp3(const Fixtures::CTempDir& dir, const std::string& strName, const tagTAGS& tags,
              unsigned nFrames)
{
    Fixtures::CMp3Builder builder;
    builder.AddXingFrame(Fixtures::CMp3Builder::FrameSpec());
    builder.AddFrames(Fixtures::CMp3Builder::FrameSpec(), nFrames);
    builder.WriteTo(dir.PathOf(strName));
    // The builder's file is opened again through Tags::CMpegFile, so the tag is added by the tag
    // library and not by the builder.
    Tags::CMpegFile file(dir.StrPathOf(strName), FALSE);
    if (file.m_hFile == INVALID_HANDLE_VALUE)
        return false;
    Tags::ID3v1Tag::CID3v1* pTag = file.GetID3v1(TRUE);
    pTag->SetTitle(tags.strTitle);
    pTag->SetArtist(tags.strArtist);
    pTag->SetAlbum(tags.strAlbum);
    pTag->SetYear(tags.strYear);
    // The track is set as a field, with no setter.
    pTag->m_nTrack = tags.nTrack;
    return file.SaveTags(Tags::TAG_ID3V1) != FALSE;
}

void PrepareRuntimeDir()
{
    // An unset variable leaves everything as it is; otherwise the folder is created with its
    // parents, and set to 0700 even when it already existed.
    const QByteArray dir = qgetenv("XDG_RUNTIME_DIR");
    if (dir.isEmpty())
        return;
    std::filesystem::create_directories(dir.constData());
    ::chmod(dir.constData(), 0700);
}

void CTestBusyHost::SetBusyMode(BOOL bBusy)
{
    // Only entries into busy mode are counted; leaving it is ignored.
    if (bBusy)
        ++m_nBusyModes;
}

void CTestBusyHost::SetStatusText(const CString& strText)
{
    const QString str = QString::fromStdString(strText.ToUtf8());
    m_arrStatus.append(str);
    // The Esc press is posted only when the count equals m_nEscapeAfter, so once per arming; the
    // default -1 never matches, and a target widget that has been deleted leaves m_pTarget null,
    // so nothing is posted.
    if (str.startsWith(QStringLiteral("Reading file")))
    {
        ++m_nReading;
        if (m_nReading == m_nEscapeAfter && m_pTarget)
            QCoreApplication::postEvent(
                m_pTarget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }
}

BOOL CTestBusyHost::PollEscape()
{
    ++m_nPolls;
    // Processing events lets a posted Esc reach eventFilter before the flag is read; clearing it
    // makes each press answer exactly one poll.
    QCoreApplication::processEvents();
    const bool bEscape = m_bEscape;
    m_bEscape = false;
    return bEscape ? TRUE : FALSE;
}

bool CTestBusyHost::eventFilter(QObject* pObject, QEvent* pEvent)
{
    // Installed on the application, so an Esc key press to any object is swallowed here and never
    // reaches its receiver.
    if (pEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Escape)
    {
        m_bEscape = true;
        return true;
    }
    return QObject::eventFilter(pObject, pEvent);
}

void CTestBusyHost::PressEscapeAfter(int nFiles, QWidget* pTarget)
{
    // Arming resets the file count and any pending press, so the count starts from the next
    // "Reading file" text.
    m_nEscapeAfter = nFiles;
    m_nReading = 0;
    m_bEscape = false;
    m_pTarget = pTarget;
    QCoreApplication::instance()->installEventFilter(this);
}

CModalHandler::CModalHandler(std::function<void(QWidget*)> fn) : m_fn(std::move(fn))
{
    // Each check schedules the next one with this object as context, so the chain of 5 ms timers
    // ends when the handler is destroyed.
    QTimer::singleShot(5, this, &CModalHandler::Check);
}

void CModalHandler::Check()
{
    // A timer is not delivered again while its own handler runs; a fresh one is, also inside
    // the event loop of a dialog that fn opened.
    QTimer::singleShot(5, this, &CModalHandler::Check);
    QWidget* pModal = QApplication::activeModalWidget();
    // No modal widget, or one not yet shown, waits for the next tick.
    if (!pModal || !pModal->isVisible())
        return;
    // Entries whose widgets were deleted have become null and are pruned, so the list holds only
    // live dialogs.
    m_handled.removeAll(QPointer<QWidget>());
    for (const QPointer<QWidget>& p : m_handled)
    {
        if (p == pModal)
            return;
    }
    // Recorded before fn runs, because fn may block in the dialog's own event loop while later
    // ticks keep firing; without this the same dialog would be handed over again.
    m_handled.append(pModal);
    ++m_nCount;
    m_fn(pModal);
}

void ChooseFile(QWidget* pFileDialog, const QString& strPath)
{
    auto* pDialog = qobject_cast<QFileDialog*>(pFileDialog);
    auto* pEdit = pFileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* pButtons = pFileDialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    // Anything other than a widget-based QFileDialog with these named children is left untouched.
    if (!pDialog || !pEdit || !pButtons)
        return;
    // The folder is gone to as a user browses there; the name is typed (the name field takes
    // a typed path apart as it goes, so a whole path cannot be typed into it).
    const QFileInfo info(strPath);
    // For example, "/tmp/x/a.mp3" sets the folder to "/tmp/x" and types only "a.mp3".
    pDialog->setDirectory(info.absolutePath());
    pEdit->setFocus();
    // Selecting all first makes the typed name replace any name already in the field.
    pEdit->selectAll();
    QTest::keyClicks(pEdit, info.fileName());
    // The completion list that typing opened would take the click on the button.
    if (QCompleter* pCompleter = pEdit->completer())
        pCompleter->popup()->hide();
    // The first button with the accept role is clicked; with none, the dialog stays open.
    for (QAbstractButton* pButton : pButtons->buttons())
    {
        if (pButtons->buttonRole(pButton) == QDialogButtonBox::AcceptRole)
        {
            QTest::mouseClick(pButton, Qt::LeftButton);
            return;
        }
    }
}

bool CRecordingLauncher::OpenUrl(const QUrl& url)
{
    // The URL is recorded even when the answer is failure.
    m_arrOpened.append(url);
    return m_bOpenSucceeds;
}

bool CRecordingLauncher::Play(const QString& strPath)
{
    // Play goes through OpenUrl, so a played file appears in m_arrOpened as a file URL.
    return OpenUrl(QUrl::fromLocalFile(strPath));
}

void CRecordingLauncher::ShowItem(const QString& strPath, std::function<void()> onFailure)
{
    m_arrShown.append(strPath);
    // onFailure is called at once, and only when no file manager is set to take the request.
    if (!m_bFileManager && onFailure)
        onFailure();
}

} // namespace UiFiles
