#pragma once

#include <QFont>
#include <QIcon>
#include <QRect>
#include <QStringList>

class QAbstractButton;
class QEvent;
class QPainter;
class QPalette;

namespace Toolkit {

/// Smallest caption size a button tries on one line and on two before it
/// goes smaller still, in pixels.
inline constexpr int ReadableCaptionPixels = 11;
/// Smallest caption size at all; a caption that does not fit even so is
/// elided and shown whole in a tooltip.
inline constexpr int SmallestCaptionPixels = 9;

/// How a button caption (with its "&" mnemonic marker) is set in the room
/// beside the glyph: from the design size down, one line and then two at
/// each size, measured with the mnemonic shown.
struct CaptionLayout
{
    QFont font;
    QStringList lines; ///< one or two, each keeping its "&" markers
    QSize size;        ///< the block of lines, measured as drawn
    bool whole = true; ///< false when even the smallest size had to be elided
};

/// Sets `caption` in `room` with `font` or smaller (never below
/// SmallestCaptionPixels): down to ReadableCaptionPixels on one line or two
/// broken between words (after a blank, before "("), then two broken
/// wherever Unicode allows (inside Chinese and Japanese words), then
/// smaller. Two lines break where the wider line is narrowest.
CaptionLayout layoutCaption(const QString &caption, const QFont &font, QSize room);

/// The caption as a reader sees it: "&&" becomes "&", any other "&" goes.
QString withoutMnemonic(const QString &caption);

/// Where a glyph and a caption block go on a face: side by side, `spacing`
/// apart, centred together on the face.
struct FacePlacement
{
    QRect glyph;   ///< empty when there is no glyph
    QRect caption;
};
FacePlacement placeOnFace(QRect face, QSize glyph, int spacing, QSize caption);

/// Draws the caption lines centred in `rect`, each in its own writing
/// direction, with the mnemonic underlined when `showMnemonic`.
void drawCaption(QPainter &painter, const QRect &rect, const CaptionLayout &layout,
                 const QPalette &palette, bool enabled, bool showMnemonic);

/// A button's caption set on its face beside its glyph.
struct ButtonCaption
{
    CaptionLayout layout;
    FacePlacement placement;
};

/// The caption and glyph of `button` on `face`, `spacing` apart, the caption
/// in the room the glyph leaves.
ButtonCaption buttonCaption(const QAbstractButton &button, const QRect &face, int spacing);

/// Draws the glyph (greyed when disabled) and the caption of `button`.
void paintButtonCaption(QPainter &painter, const QAbstractButton &button,
                        const ButtonCaption &caption, const QPalette &palette, bool showMnemonic);

/// The whole caption, as a tooltip, when it had to be elided and the
/// button has no hint of its own; else empty.
QString captionTip(const QAbstractButton &button, const CaptionLayout &layout);

/// Shows captionTip for a tooltip event; true when the event is handled.
bool showCaptionTip(QAbstractButton &button, QEvent *event, const CaptionLayout &layout);

} // namespace Toolkit
