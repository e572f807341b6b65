/*
 * Builds the folder pane's fixed tool bar of three icon-only buttons, whose images are painted
 * once into a strip and cut into 16-pixel squares. Each button is a QAction that the bar owns
 * through a unique_ptr; it is named by its command number and reports clicks through the command
 * signal without changing anything itself. The owner pushes the pressed states back in through
 * SetButtonStates and can reach any action by its command number through GetAction. The first two
 * buttons are checkable; the third only issues its command.
 */
#include "FolderToolBar.h"

#include "QtString.h"
#include "res/StringTable.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace
{

// The strip is three images wide, so image n starts at x = n * 16 (0, 16, 32).
constexpr int IMAGE_SIZE = 16;
// Every button widget is fixed at this size, a few pixels larger than its image.
constexpr int BUTTON_WIDTH = 22;
constexpr int BUTTON_HEIGHT = 21;

// Status-bar prompt (0) or tool tip (1) of a button: the halves of its string.
QString ButtonText(UINT nID, int nPart)
{
    // The resource string holds the status prompt, a newline, then the tip: for "A\nB", part 0 is
    // "A" and part 1 is "B". A missing part gives an empty string.
    return ToQString(Res::LoadResourceString(nID)).section(u'\n', nPart, nPart);
}

// The tab covers the left 40 percent of the width, 2 pixels below the top, and slopes to the body
// 4 pixels below it. For the 9-wide rectangle at x 0.5, the tab ends at 0.5 + 3.6 = 4.1 and meets
// the body at 6.1.
void DrawFolder(QPainter& painter, const QRectF& rect)
{
    QPainterPath path;
    const qreal nTab = rect.width() * 0.4;
    path.moveTo(rect.left(), rect.top() + 2);
    path.lineTo(rect.left() + nTab, rect.top() + 2);
    path.lineTo(rect.left() + nTab + 2, rect.top() + 4);
    path.lineTo(rect.right(), rect.top() + 4);
    path.lineTo(rect.right(), rect.bottom());
    path.lineTo(rect.left(), rect.bottom());
    path.closeSubpath();
    painter.setPen(QPen(QColor(0x9a, 0x72, 0x1c), 1));
    painter.setBrush(QColor(0xf2, 0xc9, 0x4c));
    painter.drawPath(path);
}

// The three button images side by side: a folder with its subfolder, a list with an added
// line, a folder marked as the default.
QPixmap BuildButtonImages()
{
    // The strip starts transparent, so pixels that are not drawn stay see-through in the icons.
    QPixmap strip(IMAGE_SIZE * 3, IMAGE_SIZE);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);

    // Include Subdirectories.
    DrawFolder(painter, QRectF(0.5, 0.5, 9, 7));
    // A dark connector runs down from the upper folder and right to the smaller folder below it.
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    painter.drawLine(QPointF(3.5, 8), QPointF(3.5, 12.5));
    painter.drawLine(QPointF(3.5, 12.5), QPointF(6, 12.5));
    DrawFolder(painter, QRectF(6.5, 8.5, 9, 7));

    // Append to the Files List.
    const qreal nLeft = IMAGE_SIZE;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x50, 0x60, 0x78));
    // Four list bars at y 2, 5, 8 and 11, each 1.5 pixels high.
    for (int nLine = 0; nLine < 4; ++nLine)
        painter.drawRect(QRectF(nLeft + 1, 2 + nLine * 3, 9, 1.5));
    painter.setBrush(QColor(0x2e, 0x9e, 0x3e));
    // The plus sign's vertical bar (x 11 to 13, y 8 to 16) and horizontal bar (x 8 to 16, y 11 to
    // 13) cross at (12, 12) within the second image.
    painter.drawRect(QRectF(nLeft + 11, 8, 2, 8));
    painter.drawRect(QRectF(nLeft + 8, 11, 8, 2));

    // Set Default Path.
    const qreal nRight = IMAGE_SIZE * 2;
    DrawFolder(painter, QRectF(nRight + 0.5, 1.5, 13, 11));
    // A round-capped check mark is drawn over the larger folder, with no fill.
    painter.setPen(QPen(QColor(0x1f, 0x7a, 0x2c), 2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    QPainterPath check;
    check.moveTo(nRight + 7, 11);
    check.lineTo(nRight + 10, 14);
    check.lineTo(nRight + 15, 7);
    painter.drawPath(check);
    // Painting ends before the pixmap is returned and copied.
    painter.end();
    return strip;
}

} // namespace

CFolderToolBar::CFolderToolBar(QWidget* pParent) : QToolBar(pParent)
{
    setObjectName(QStringLiteral("FolderToolBar"));
    // Locked in the pane: not moved, floated or customised.
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setIconSize(QSize(IMAGE_SIZE, IMAGE_SIZE));
    setToolButtonStyle(Qt::ToolButtonIconOnly);

    const QPixmap strip = BuildButtonImages();
    // Copies square nIndex of the strip; index 2, for example, takes x 32 to 47.
    auto image = [&](int nIndex)
    { return strip.copy(nIndex * IMAGE_SIZE, 0, IMAGE_SIZE, IMAGE_SIZE); };
    // The first two buttons toggle; Set Default Path is a plain command button.
    m_pIncludeSubdirectories = MakeButton(ID_INCLUDE_SUBDIRECTORIES, image(0), true);
    m_pAppendToList = MakeButton(ID_APPEND_TO_LIST, image(1), true);
    m_pSetDefaultPath = MakeButton(ID_SET_DEFAULT_PATH, image(2), false);

    addAction(m_pIncludeSubdirectories.get());
    addAction(m_pAppendToList.get());
    // The separator sets the default-path command apart from the two toggles.
    addSeparator();
    addAction(m_pSetDefaultPath.get());
    for (QAction* pAction :
         {m_pIncludeSubdirectories.get(), m_pAppendToList.get(), m_pSetDefaultPath.get()})
    {
        // widgetForAction returns the button the bar made for the action, which exists only after
        // addAction; this is why the loop comes after the additions.
        if (QWidget* pButton = widgetForAction(pAction))
        {
            pButton->setFixedSize(BUTTON_WIDTH, BUTTON_HEIGHT);
            // The button is found by its command number, as its action is.
            pButton->setObjectName(pAction->objectName());
        }
    }
}

std::unique_ptr<QAction> CFolderToolBar::MakeButton(UINT nID, const QPixmap& image, bool bCheckable)
{
    // Part 1 of the string is the button's text and tool tip, and part 0 is its status-bar prompt.
    auto pAction = std::make_unique<QAction>(QIcon(image), ButtonText(nID, 1));
    // The command number is kept both as the object name, for lookup by name, and as the data, to
    // be read back.
    pAction->setObjectName(QString::number(nID));
    pAction->setData(nID);
    pAction->setToolTip(ButtonText(nID, 1));
    pAction->setStatusTip(ButtonText(nID, 0));
    pAction->setCheckable(bCheckable);
    // The pane decides the pressed state; the button only reports the command.
    connect(pAction.get(), &QAction::triggered, this, [this, nID] { emit command(nID); });
    return pAction;
}

QAction* CFolderToolBar::GetAction(UINT nID) const
{
    // Any other command number gives null.
    switch (nID)
    {
    case ID_INCLUDE_SUBDIRECTORIES:
        return m_pIncludeSubdirectories.get();
    case ID_APPEND_TO_LIST:
        return m_pAppendToList.get();
    case ID_SET_DEFAULT_PATH:
        return m_pSetDefaultPath.get();
    default:
        return nullptr;
    }
}

void CFolderToolBar::SetButtonStates(BOOL bIncludeSubfolders, BOOL bAppendToList)
{
    // Any nonzero BOOL counts as pressed. setChecked does not emit triggered, so setting the
    // states sends no command back.
    m_pIncludeSubdirectories->setChecked(bIncludeSubfolders != FALSE);
    m_pAppendToList->setChecked(bAppendToList != FALSE);
    for (QAction* pAction :
         {m_pIncludeSubdirectories.get(), m_pAppendToList.get(), m_pSetDefaultPath.get()})
        pAction->setEnabled(true);
}
