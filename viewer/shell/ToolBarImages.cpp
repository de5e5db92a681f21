/*
 * Paints the tool bar's pictures in code rather than loading them. ToolBarBitmap builds one strip
 * on first use, giving DrawImage a translated and clipped cell for each index, and ToolBarImage
 * cuts single cells out of that strip as icons. A picture's index fixes its place in the strip, so
 * renumbering a case changes which icon callers get. Text and pixmaps need Qt's application
 * object, so neither function may be called before it exists.
 */
#include "ToolBarImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace klr {

namespace {

const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kBlue(0, 0, 128);
const QColor kRed(192, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kYellow(255, 255, 0);
const QColor kGrey(128, 128, 128);

// Leaves the ink pen and paper brush set, so a caller must choose the colours of its own mark
// after this call. With a one-pixel pen the outline covers x 2 to 12 and y 0 to 14, the full
// height of a cell.
void Page(QPainter& p)
{
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawRect(2, 0, 10, 14);
}

void Letter(QPainter& p, const QString& text, const QColor& color)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // Two characters such as "OF" get 8 pixels, a single one 11, so that both fit the 16-pixel
    // cell.
    f.setPixelSize(text.size() > 1 ? 8 : 11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(color);
    p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, text);
}

void DrawImage(QPainter& p, int index)
{
    // Every picture starts with a thin black pen; a case that needs a brush sets it itself.
    p.setPen(kInk);
    switch (index) {
    case 1: // open: a folder
        p.setBrush(kYellow);
        p.drawPolygon(
            QPolygon({QPoint(1, 3), QPoint(6, 3), QPoint(7, 5), QPoint(14, 5), QPoint(14, 13), QPoint(1, 13)}));
        break;
    case 2: // close: a page crossed out
        Page(p);
        p.setPen(QPen(kRed, 2));
        p.drawLine(4, 3, 10, 11);
        p.drawLine(10, 3, 4, 11);
        break;
    case 3: // print: a printer
        p.setBrush(kPaper);
        p.drawRect(4, 1, 7, 5);
        p.setBrush(kGrey);
        p.drawRect(1, 6, 13, 6);
        p.setBrush(kPaper);
        p.drawRect(4, 10, 7, 4);
        break;
    case 4: // about
        Letter(p, QStringLiteral("?"), kBlue);
        break;
    case 5: // find next: a lens and an arrow
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kInk, 2));
        p.drawEllipse(1, 1, 7, 7);
        p.drawLine(7, 7, 10, 10);
        p.setPen(kBlue);
        p.setBrush(kBlue);
        // The lowest point, y 15, lies below the last row, 14; the clip set in ToolBarBitmap cuts
        // it off.
        p.drawPolygon(QPolygon({QPoint(11, 9), QPoint(15, 12), QPoint(11, 15)}));
        break;
    case 6: // without observation
        Page(p);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(4, 4, 6, 6);
        break;
    case 7: // with observation
        Page(p);
        // The same circle as in image 6, told apart only by its filling.
        p.setBrush(kBlue);
        p.drawEllipse(4, 4, 6, 6);
        break;
    case 8: // not presented
        Page(p);
        p.setPen(QPen(kRed, 2));
        p.drawLine(4, 11, 10, 3);
        break;
    case 9: // filter: a funnel
        p.setBrush(kBlue);
        p.drawPolygon(
            QPolygon({QPoint(1, 1), QPoint(14, 1), QPoint(9, 7), QPoint(9, 13), QPoint(6, 14), QPoint(6, 7)}));
        break;
    case 10: // with observation (tech 16)
        Letter(p, QStringLiteral("O"), kBlue);
        break;
    case 11: // with infraction
        Letter(p, QStringLiteral("!"), kRed);
        break;
    case 12: // regular control
        p.setPen(QPen(kGreen, 2));
        p.drawLine(2, 8, 6, 12);
        p.drawLine(6, 12, 13, 2);
        break;
    case 13: // with measure
        Letter(p, QStringLiteral("M"), kInk);
        break;
    case 14: // non-regular control
        p.setPen(QPen(kGreen, 2));
        p.drawLine(2, 8, 6, 12);
        p.drawLine(6, 12, 13, 2);
        // The tick of image 12 with a red cross added at the lower right; drawn later, the cross
        // lies on top.
        p.setPen(QPen(kRed, 2));
        p.drawLine(9, 9, 14, 14);
        p.drawLine(14, 9, 9, 14);
        break;
    case 16: // official report
        p.setBrush(kYellow);
        p.drawEllipse(2, 1, 11, 11);
        // The letters come after the disc, which would otherwise cover them.
        Letter(p, QStringLiteral("OF"), kRed);
        break;
    case 17: // not applying
        p.setPen(QPen(kRed, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(2, 2, 11, 11);
        p.drawLine(4, 11, 11, 4);
        break;
    case 18: // operation type
        Letter(p, QStringLiteral("OP"), kBlue);
        break;
    case 19: // section on level change
        Letter(p, QStringLiteral("\u00A7"), kBlue);
        break;
    case 20: // action frame
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kBlue, 2));
        p.drawRect(2, 2, 11, 10);
        p.setPen(kInk);
        p.drawLine(5, 6, 10, 6);
        p.drawLine(5, 9, 10, 9);
        break;
    case 21: // save copy as: a disk
        p.setBrush(kBlue);
        p.drawRect(1, 1, 13, 13);
        // The blue square must be painted first, since these two white areas are laid over it.
        p.setBrush(kPaper);
        p.drawRect(4, 1, 7, 5);
        p.drawRect(3, 9, 9, 5);
        break;
    // An unused index still takes up a transparent cell, which keeps later pictures in place:
    // image 16 starts at x 256 whether or not 15 is drawn.
    default: // 0, 15 and 22 are not used
        break;
    }
}

} // namespace

const QImage& ToolBarBitmap()
{
    // A local static is built once, on the first call, and lives until the program ends, so the
    // returned reference stays valid.
    static const QImage strip = [] {
        QImage pm(kToolBarImageWidth * kToolBarImageCount, kToolBarImageHeight, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; without the fill they would show around the
        // pictures.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        for (int i = 0; i < kToolBarImageCount; ++i) {
            // save and restore undo the shift, clip, pen and font of each picture. Without them
            // the shifts would add up: image 2 would land at 0 + 16 + 32 = 48 instead of 32.
            p.save();
            p.translate(i * kToolBarImageWidth, 0);
            // The clip is given in the shifted coordinates, so it has to follow translate.
            p.setClipRect(0, 0, kToolBarImageWidth, kToolBarImageHeight);
            DrawImage(p, i);
            p.restore();
        }
        return pm;
    }();
    return strip;
}

QIcon ToolBarImage(int index)
{
    // copy would return blank pixels outside the strip, not an empty icon, so the range is checked
    // first. The last index, 22, covers x 352 to 367 of the 368-pixel strip.
    if (index < 0 || index >= kToolBarImageCount)
        return {};
    return QIcon(QPixmap::fromImage(
        ToolBarBitmap().copy(index * kToolBarImageWidth, 0, kToolBarImageWidth, kToolBarImageHeight)));
}

} // namespace klr
