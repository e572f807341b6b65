/*
 * Builds the about dialog: an icon, text labels with two links that the dialog handles itself, and
 * a framed picture. The picture is painted at run time, reduced to an indexed image of 256 colours
 * by median cut, and turned into a pixmap once in the constructor. An event filter on the frame
 * paints the pixmap, centred on black, whenever the frame paints. The licence link opens the terms
 * dialog, and the mail link goes to the desktop's default handler.
 */
#include "app/ui/AboutDlg.h"

#include "app/ui/CommandIcons.h"
#include "app/ui/TermOfUseDialog.h"
#include "browser/ui/DesktopLauncher.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace
{

// The frame's contents are sized to exactly this picture.
constexpr int PICTURE_WIDTH = 270;
constexpr int PICTURE_HEIGHT = 130;
constexpr int PALETTE_SIZE = 256;

constexpr char MAIL_ADDRESS[] = "tagwright@corvell.example";

// The artwork in full colour: a night-blue ground, a tag, the name and a sound wave.
QImage DrawArtwork()
{
    // A null image, for instance when allocation fails, is passed on and leaves the frame plain
    // black.
    QImage image(PICTURE_WIDTH, PICTURE_HEIGHT, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // A vertical gradient from top to bottom, then a diagonal glow whose alpha fades from 70 to 0
    // at 60% of the way.
    QLinearGradient ground(0, 0, 0, PICTURE_HEIGHT);
    ground.setColorAt(0.0, QColor(28, 58, 92));
    ground.setColorAt(1.0, QColor(8, 20, 36));
    p.fillRect(image.rect(), ground);
    QLinearGradient glow(0, 0, PICTURE_WIDTH, PICTURE_HEIGHT);
    glow.setColorAt(0.0, QColor(90, 150, 210, 70));
    glow.setColorAt(0.6, QColor(90, 150, 210, 0));
    p.fillRect(image.rect(), glow);

    // The sound wave along the bottom: bars that swell towards the middle.
    const QColor amber(240, 160, 40);
    const QColor pale(255, 220, 140);
    // 61 bars, 4 pixels apart, starting at x 14, so the last starts at 254 and ends by 257, inside
    // the 270 width.
    for (int nBar = 0; nBar < 61; ++nBar)
    {
        const double dX = 14.0 + nBar * 4.0;
        // Peaks at 1 for bar 30, since (30 + 0.5) / 61 is exactly one half, and falls towards 0 at
        // both ends.
        const double dEnvelope = std::sin(3.14159265 * (nBar + 0.5) / 61.0);
        // The product of sine and cosine lies within -1 and 1, so dWave stays between 0.1 and 1.0.
        const double dWave = 0.55 + 0.45 * std::sin(nBar * 0.9) * std::cos(nBar * 0.23 + 1.0);
        // The half-height is between 2 and 19, so every bar stays between y 81 and 119 of the
        // 130-pixel height.
        const double dHalf = 2.0 + 17.0 * dEnvelope * std::abs(dWave);
        QLinearGradient bar(0, 100 - dHalf, 0, 100 + dHalf);
        bar.setColorAt(0.0, pale);
        bar.setColorAt(0.5, amber);
        bar.setColorAt(1.0, pale);
        p.setPen(Qt::NoPen);
        p.setBrush(bar);
        p.drawRoundedRect(QRectF(dX, 100 - dHalf, 2.6, 2 * dHalf), 1.2, 1.2);
    }

    // The tag: a card with a cut corner side and a hole, tilted a little.
    p.save();
    // The tag's coordinates are around its own centre at (40, 40), turned 12 degrees against the
    // default direction.
    p.translate(40, 40);
    p.rotate(-12);
    // The body runs from x -22 to 14 at half-height 14, with a point at x 26.
    QPainterPath tag;
    tag.moveTo(-22, -14);
    tag.lineTo(14, -14);
    tag.lineTo(26, 0);
    tag.lineTo(14, 14);
    tag.lineTo(-22, 14);
    tag.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(13, 0), 3.5, 3.5);
    p.setPen(QPen(QColor(120, 70, 10), 1.5));
    p.setBrush(amber);
    // The hole is subtracted from the path, so the ground shows through it.
    p.drawPath(tag.subtracted(hole));
    p.setPen(QPen(QColor(60, 40, 10), 2.0, Qt::SolidLine, Qt::RoundCap));
    // Three lines at y -6, 0 and 6; the last ends at x -2, shorter than the other two.
    for (int nLine = 0; nLine < 3; ++nLine)
        p.drawLine(QPointF(-16, -6 + nLine * 6), QPointF(nLine == 2 ? -2 : 4, -6 + nLine * 6));
    p.restore();

    QFont title(QStringLiteral("Sans Serif"));
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(245, 248, 252));
    p.drawText(QRectF(78, 14, 186, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tagwright"));
    QFont subtitle(QStringLiteral("Sans Serif"));
    subtitle.setPixelSize(11);
    p.setFont(subtitle);
    p.setPen(QColor(170, 200, 230));
    p.drawText(QRectF(80, 52, 186, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("tags of MPEG audio files"));
    // The painter is ended before the image is returned, so all drawing is finished in it.
    p.end();
    return image;
}

// A colour table of at most nSize entries for the image by median cut: the colours are split
// again and again along their widest channel, and each part gives its average.
QList<QRgb> MedianCutPalette(const QImage& image, int nSize)
{
    struct tagENTRY
    {
        QRgb rgb;
        qint64 nCount;
    };
    // Counts pixels per distinct colour; these counts weight both the split and the averages
    // below.
    std::unordered_map<QRgb, qint64> counts;
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    }
    std::vector<tagENTRY> entries;
    entries.reserve(counts.size());
    for (const auto& [rgb, nCount] : counts)
        entries.push_back({rgb, nCount});
    // A fixed order, so that the picture is the same on every run.
    std::sort(entries.begin(), entries.end(),
              [](const tagENTRY& a, const tagENTRY& b) { return a.rgb < b.rgb; });

    const auto channel = [](QRgb rgb, int nChannel) {
        return nChannel == 0 ? qRed(rgb) : nChannel == 1 ? qGreen(rgb) : qBlue(rgb);
    };
    struct tagBOX
    {
        size_t nBegin;
        size_t nEnd;
    };
    std::vector<tagBOX> boxes;
    if (!entries.empty())
        boxes.push_back({0, entries.size()});
    // Splitting stops at nSize boxes or when no box has two colours left.
    while (static_cast<int>(boxes.size()) < nSize)
    {
        int nBest = -1;
        int nBestRange = 0;
        int nBestChannel = 0;
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            // Entries are distinct colours, so any box of two or more differs in at least one
            // channel and can be split.
            if (boxes[i].nEnd - boxes[i].nBegin < 2)
                continue;
            for (int nChannel = 0; nChannel < 3; ++nChannel)
            {
                int nMin = 255;
                int nMax = 0;
                for (size_t k = boxes[i].nBegin; k < boxes[i].nEnd; ++k)
                {
                    nMin = std::min(nMin, channel(entries[k].rgb, nChannel));
                    nMax = std::max(nMax, channel(entries[k].rgb, nChannel));
                }
                // The strict comparison keeps the earliest box and channel on ties; the widest
                // range over all boxes wins.
                if (nMax - nMin > nBestRange)
                {
                    nBest = static_cast<int>(i);
                    nBestRange = nMax - nMin;
                    nBestChannel = nChannel;
                }
            }
        }
        if (nBest < 0)
            break;
        tagBOX& box = boxes[static_cast<size_t>(nBest)];
        const auto first = entries.begin() + static_cast<std::ptrdiff_t>(box.nBegin);
        const auto last = entries.begin() + static_cast<std::ptrdiff_t>(box.nEnd);
        // Only the chosen box is reordered, along the chosen channel; the other boxes keep their
        // ranges.
        std::stable_sort(first, last,
                         [&](const tagENTRY& a, const tagENTRY& b)
                         { return channel(a.rgb, nBestChannel) < channel(b.rgb, nBestChannel); });
        qint64 nTotal = 0;
        for (auto it = first; it != last; ++it)
            nTotal += it->nCount;
        // The split is at the pixel-weighted median: with counts 5, 1, 1, 1 the first entry alone
        // reaches half of 8, giving {5} and {1, 1, 1}. The loop stops before the last entry, so
        // both parts keep at least one colour.
        size_t nSplit = box.nBegin + 1;
        qint64 nSum = 0;
        for (size_t k = box.nBegin; k < box.nEnd - 1; ++k)
        {
            nSum += entries[k].nCount;
            nSplit = k + 1;
            if (2 * nSum >= nTotal)
                break;
        }
        // The box is shrunk before push_back, because push_back may reallocate and invalidate the
        // reference.
        const size_t nEnd = box.nEnd;
        box.nEnd = nSplit;
        boxes.push_back({nSplit, nEnd});
    }

    QList<QRgb> palette;
    for (const tagBOX& box : boxes)
    {
        qint64 nRed = 0;
        qint64 nGreen = 0;
        qint64 nBlue = 0;
        qint64 nCount = 0;
        for (size_t k = box.nBegin; k < box.nEnd; ++k)
        {
            nRed += qRed(entries[k].rgb) * entries[k].nCount;
            nGreen += qGreen(entries[k].rgb) * entries[k].nCount;
            nBlue += qBlue(entries[k].rgb) * entries[k].nCount;
            nCount += entries[k].nCount;
        }
        // Each colour is the count-weighted average of its box; no box is empty, so nCount is
        // never zero.
        palette.append(qRgb(static_cast<int>(nRed / nCount), static_cast<int>(nGreen / nCount),
                            static_cast<int>(nBlue / nCount)));
    }
    return palette;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("100"));
    setWindowTitle(QStringLiteral("About Tagwright"));

    auto* pEmblem = new QLabel(this);
    pEmblem->setObjectName(QStringLiteral("101"));
    pEmblem->setPixmap(CommandIcons::GetAppIcon().pixmap(32, 32));
    pEmblem->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* pName = new QLabel(QStringLiteral("Tagwright"), this);
    pName->setObjectName(QStringLiteral("1000"));
    auto* pVersion = new QLabel(QStringLiteral("Version: " TW_VERSION), this);
    pVersion->setObjectName(QStringLiteral("1001"));
    auto* pRights =
        new QLabel(QStringLiteral("Copyright (C) 2026 Corvell. All rights reserved."), this);
    pRights->setObjectName(QStringLiteral("1002"));
    auto* pLicence = new QLabel(
        QStringLiteral("Free to use under the <a href=\"terms\">Term of Use</a>."), this);
    pLicence->setObjectName(QStringLiteral("1003"));
    auto* pMail = new QLabel(QStringLiteral("Contact: <a href=\"mailto:%1\">%1</a>")
                                 .arg(QString::fromLatin1(MAIL_ADDRESS)),
                             this);
    pMail->setObjectName(QStringLiteral("1004"));
    // Links do not open by themselves; activating one emits linkActivated, which the slots below
    // handle.
    for (QLabel* pLink : {pLicence, pMail})
    {
        pLink->setTextFormat(Qt::RichText);
        pLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        pLink->setOpenExternalLinks(false);
    }
    // The licence link's target is ignored; any activation opens the terms dialog.
    connect(pLicence, &QLabel::linkActivated, this, [this] { OnLicenceLink(); });
    connect(pMail, &QLabel::linkActivated, this,
            [this](const QString& strLink) { OnMailLink(strLink); });

    m_pPicture = new QFrame(this);
    m_pPicture->setObjectName(QStringLiteral("1005"));
    m_pPicture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pPicture->setLineWidth(1);
    // Twice the frame width is added so that the contents rectangle is exactly the picture's size.
    m_pPicture->setFixedSize(PICTURE_WIDTH + 2 * m_pPicture->frameWidth(),
                             PICTURE_HEIGHT + 2 * m_pPicture->frameWidth());
    m_pPicture->installEventFilter(this);
    // The picture is built once here, and every paint reuses the pixmap.
    const QImage picture = CreatePicture();
    if (!picture.isNull())
        m_picture = QPixmap::fromImage(picture);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* pOk = pButtons->button(QDialogButtonBox::Ok);
    pOk->setText(QStringLiteral("OK"));
    pOk->setObjectName(QStringLiteral("1"));
    pOk->setDefault(true);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* pTexts = new QVBoxLayout;
    for (QLabel* pLabel : {pName, pVersion, pRights, pLicence, pMail})
        pTexts->addWidget(pLabel);
    auto* pTop = new QHBoxLayout;
    pTop->addWidget(pEmblem, 0, Qt::AlignTop);
    pTop->addSpacing(8);
    pTop->addLayout(pTexts, 1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pTop);
    pLayout->addWidget(m_pPicture, 0, Qt::AlignHCenter);
    pLayout->addWidget(pButtons);
    // The dialog takes its layout's size and cannot be resized.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
}

int CAboutDlg::DoModal()
{
    return exec();
}

QString CAboutDlg::GetMailAddress()
{
    return QString::fromLatin1(MAIL_ADDRESS);
}

QImage CAboutDlg::CreatePicture()
{
    const QImage artwork = DrawArtwork();
    if (artwork.isNull())
        return QImage();
    // An empty or small image gives fewer entries than PALETTE_SIZE.
    QList<QRgb> palette = MedianCutPalette(artwork, PALETTE_SIZE);
    // Unused entries of a picture with few colours stay black.
    while (palette.size() < PALETTE_SIZE)
        palette.append(qRgb(0, 0, 0));
    QImage picture = artwork.convertToFormat(QImage::Format_Indexed8, palette);
    // When the conversion returns a table of another size, the full padded palette is set, so the
    // image always has 256 entries.
    if (picture.colorCount() != PALETTE_SIZE)
        picture.setColorTable(palette);
    return picture;
}

// For a 300 by 150 frame and the 270 by 130 picture the origin is (150 - 135, 75 - 65) = (15, 10).
// A larger picture gives a negative origin, and its overflow is clipped.
QPoint CAboutDlg::GetPictureOrigin(const QSize& sizeFrame, const QSize& sizePicture)
{
    // Integer division rounds toward zero.
    return QPoint(sizeFrame.width() / 2 - sizePicture.width() / 2,
                  sizeFrame.height() / 2 - sizePicture.height() / 2);
}

bool CAboutDlg::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The frame draws its sunken edge itself after this.
    if (pWatched == m_pPicture && pEvent->type() == QEvent::Paint)
        DrawPicture();
    return QDialog::eventFilter(pWatched, pEvent);
}

void CAboutDlg::DrawPicture()
{
    // The contents rectangle excludes the sunken edge, so the picture never covers it.
    const QRect rcInside = m_pPicture->contentsRect();
    QPainter p(m_pPicture);
    p.setClipRect(rcInside);
    // The black shows wherever the picture is missing or smaller than the frame.
    p.fillRect(rcInside, Qt::black);
    if (m_picture.isNull())
        return;
    const QPoint ptOrigin = GetPictureOrigin(rcInside.size(), m_picture.size());
    p.drawPixmap(rcInside.topLeft() + ptOrigin, m_picture);
}

void CAboutDlg::OnLicenceLink()
{
    CTermOfUseDialog dialog(this);
    dialog.DoModal();
}

void CAboutDlg::OnMailLink(const QString& strLink)
{
    // Whatever the desktop does with it; nothing to report when no mail program is set up.
    QString strReason;
    // The result and strReason are not examined.
    DesktopLauncher::OpenWithDefault(QUrl(strLink), strReason);
}
