/*
 * Fits a button caption into a given room by trying font sizes from large to small, one line
 * before two, and word breaks before breaks anywhere, falling back to the smallest size with
 * elided lines. buttonCaption joins that layout with a placement beside an optional glyph.
 * paintButtonCaption draws the result line by line, and showCaptionTip offers the whole text as a
 * tooltip when the layout was elided.
 */
#include "toolkit/CaptionLayout.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QToolTip>

namespace Toolkit {

namespace {

// Measuring with the mnemonic shown means a single "&" marker takes no width and "&&" counts as
// one character, as in drawing.
constexpr int MnemonicFlags = Qt::TextShowMnemonic;

// The width is that of the widest line and the height one line height per line, so two lines are
// exactly twice as tall as one.
QSize measure(const QFontMetrics &metrics, const QStringList &lines)
{
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.size(MnemonicFlags, line).width());
    return QSize(width, metrics.height() * int(lines.size()));
}

// Where a caption may break into two lines. Word breaks come after a blank
// or before an opening parenthesis, as in "ヘルプ(&H)"; any break is every
// place Unicode allows, between the characters of Chinese and Japanese words
// too.
enum class Breaks { Words, Any };

// `at` is always a line boundary strictly inside the caption, so both at - 1 and at are valid
// indexes; U+FF08 is the fullwidth opening parenthesis.
bool isWordBreak(const QString &caption, qsizetype at)
{
    return caption[at - 1].isSpace() || caption[at] == QLatin1Char('(')
           || caption[at] == QChar(0xFF08);
}

// The two-line split whose wider line is narrowest, or none when the caption
// has no place to break.
QStringList bestSplit(const QFontMetrics &metrics, const QString &caption, Breaks breaks)
{
    QStringList best;
    int bestWidth = 0;
    // The loop skips the start boundary and stops at the end, so every candidate splits the
    // caption into two parts.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, caption);
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < caption.size();
         at = finder.toNextBoundary()) {
        if (breaks == Breaks::Words && !isWordBreak(caption, at))
            continue;
        const QStringList lines = {caption.left(at).trimmed(), caption.mid(at).trimmed()};
        // Trimming can empty one side, for example when the break follows only leading blanks;
        // such a split is not two lines.
        if (lines[0].isEmpty() || lines[1].isEmpty())
            continue;
        const int width = measure(metrics, lines).width();
        // Only a strictly narrower split replaces the best, so on a tie the earlier break is kept.
        if (best.isEmpty() || width < bestWidth) {
            best = lines;
            bestWidth = width;
        }
    }
    return best;
}

bool fits(QSize size, QSize room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

} // namespace

CaptionLayout layoutCaption(const QString &caption, const QFont &font, QSize room)
{
    QFont sized = font;
    // A font sized in points reports a pixel size of -1, so the search then starts from 16 px.
    const int designPixels = font.pixelSize() > 0 ? font.pixelSize() : 16;
    // From the design size down to the readable one, one line or two broken
    // between words; then two broken anywhere; only then smaller still.
    const struct { int largest, smallest; Breaks breaks; } passes[] = {
        {designPixels, ReadableCaptionPixels, Breaks::Words},
        {designPixels, ReadableCaptionPixels, Breaks::Any},
        {ReadableCaptionPixels - 1, SmallestCaptionPixels, Breaks::Any},
    };
    // With the header's 11 and 9, a 16 px font tries 16 down to 11 with word breaks, 16 down to 11
    // again with any break, then 10 and 9; at each size one line is tried before two, and the
    // first that fits is returned.
    for (const auto &pass : passes) {
        for (int pixels = pass.largest; pixels >= pass.smallest; --pixels) {
            sized.setPixelSize(pixels);
            const QFontMetrics metrics(sized);
            const QStringList one(caption);
            const QSize oneSize = measure(metrics, one);
            // Both dimensions must fit, so two lines need vertical room for twice the line height.
            if (fits(oneSize, room))
                return {sized, one, oneSize, true};
            const QStringList two = bestSplit(metrics, caption, pass.breaks);
            if (!two.isEmpty() && fits(measure(metrics, two), room))
                return {sized, two, measure(metrics, two), true};
        }
    }
    // Nothing fits: the smallest size, on two lines where there is height for
    // them, each line elided to the room.
    sized.setPixelSize(SmallestCaptionPixels);
    const QFontMetrics metrics(sized);
    QStringList lines = bestSplit(metrics, caption, Breaks::Any);
    // Two lines are kept only when the room is at least two line heights tall; otherwise the whole
    // caption goes on one line.
    if (lines.isEmpty() || metrics.height() * 2 > room.height())
        lines = QStringList(caption);
    for (QString &line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, std::max(0, room.width()), MnemonicFlags);
    QSize size = measure(metrics, lines);
    // The width is capped at the room; the height stays that of the lines, which may be taller
    // than the room.
    size = size.boundedTo(QSize(std::max(0, room.width()), size.height()));
    // `whole` is false only here, which is what makes captionTip return the full text.
    return {sized, lines, size, false};
}

// For example, "&Save && Close" becomes "Save & Close"; a lone "&" at the end is dropped.
QString withoutMnemonic(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

// Example: a face 100 wide at x 0, a 16-wide glyph, spacing 4 and a 40-wide caption make a 60-wide
// block starting at 20; the glyph covers 20 to 35 and the caption starts at 40. A block wider than
// the face starts left of it.
FacePlacement placeOnFace(QRect face, QSize glyph, int spacing, QSize caption)
{
    // An invalid QSize() is empty, which is how buttonCaption passes "no icon".
    const bool hasGlyph = !glyph.isEmpty();
    const int blockWidth = (hasGlyph ? glyph.width() + spacing : 0) + caption.width();
    const int left = face.left() + (face.width() - blockWidth) / 2;
    FacePlacement placement;
    if (hasGlyph) {
        placement.glyph = QRect(QPoint(left, face.top() + (face.height() - glyph.height()) / 2),
                                glyph);
    }
    placement.caption =
        QRect(QPoint(left + (hasGlyph ? glyph.width() + spacing : 0),
                     face.top() + (face.height() - caption.height()) / 2),
              caption);
    return placement;
}

void drawCaption(QPainter &painter, const QRect &rect, const CaptionLayout &layout,
                 const QPalette &palette, bool enabled, bool showMnemonic)
{
    // Saving and restoring keeps the caller's font, pen and layout direction for whatever it
    // paints next.
    painter.save();
    painter.setFont(layout.font);
    const QFontMetrics metrics(layout.font);
    // TextDontClip lets an elided or over-tall layout draw past the rect rather than be cut; each
    // line is centred across the rect's width.
    const int flags = Qt::AlignCenter | Qt::TextDontClip
                      | (showMnemonic ? Qt::TextShowMnemonic : Qt::TextHideMnemonic);
    // Each line gets its own band one line height tall, stepping down, matching the height measure
    // computed.
    QRect line(rect.left(), rect.top(), rect.width(), metrics.height());
    for (const QString &text : layout.lines) {
        // A right-to-left caption keeps its mnemonic and its neutral
        // characters where its own direction puts them.
        painter.setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        if (enabled) {
            painter.setPen(palette.color(QPalette::Active, QPalette::ButtonText));
        } else {
            painter.setPen(palette.color(QPalette::Disabled, QPalette::ButtonText));
        }
        painter.drawText(line, flags, text);
        line.translate(0, metrics.height());
    }
    painter.restore();
}

ButtonCaption buttonCaption(const QAbstractButton &button, const QRect &face, int spacing)
{
    // Without an icon the glyph size is empty, so the caption gets the whole face width.
    const QSize glyph = button.icon().isNull() ? QSize() : button.iconSize();
    const int beside = glyph.isEmpty() ? 0 : glyph.width() + spacing;
    const CaptionLayout layout =
        layoutCaption(button.text(), button.font(), QSize(face.width() - beside, face.height()));
    return {layout, placeOnFace(face, glyph, spacing, layout.size)};
}

void paintButtonCaption(QPainter &painter, const QAbstractButton &button,
                        const ButtonCaption &caption, const QPalette &palette, bool showMnemonic)
{
    if (!caption.placement.glyph.isEmpty()) {
        const QIcon::Mode mode = button.isEnabled() ? QIcon::Normal : QIcon::Disabled;
        button.icon().paint(&painter, caption.placement.glyph, Qt::AlignCenter, mode);
    }
    drawCaption(painter, caption.placement.caption, caption.layout, palette, button.isEnabled(),
                showMnemonic);
}

QString captionTip(const QAbstractButton &button, const CaptionLayout &layout)
{
    // A caption shown whole, or a button with a tooltip of its own, needs no extra tip.
    if (layout.whole || !button.toolTip().isEmpty())
        return {};
    return withoutMnemonic(button.text());
}

bool showCaptionTip(QAbstractButton &button, QEvent *event, const CaptionLayout &layout)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    const QString tip = captionTip(button, layout);
    if (tip.isEmpty())
        return false;
    // The tip is shown only when there is one; returning false otherwise leaves the event to the
    // caller's normal handling.
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), tip, &button);
    return true;
}

} // namespace Toolkit
