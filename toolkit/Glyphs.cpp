#include "toolkit/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace Toolkit {

namespace {

const QColor Ink(40, 40, 40);
const QColor Paper(250, 250, 250);
const QColor Red(200, 30, 30);

void page(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(Paper);
    p.drawRect(r);
    for (qreal y = r.top() + 2.5; y < r.bottom() - 1; y += 2)
        p.drawLine(QPointF(r.left() + 1.5, y), QPointF(r.right() - 1.5, y));
}

void redArrow(QPainter &p, QPointF from, QPointF to)
{
    p.setPen(QPen(Red, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::max(1.0, std::hypot(to.x() - from.x(), to.y() - from.y()));
    const QPointF n(-d.y(), d.x());
    p.setBrush(Red);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({to + d * 2, to - d * 2 + n * 2.5, to - d * 2 - n * 2.5}));
}

void magnifier(QPainter &p, QPointF centre, qreal radius)
{
    p.setPen(QPen(QColor(120, 80, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(radius * 0.7, radius * 0.7), centre + QPointF(radius * 1.9, radius * 1.9));
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(QColor(190, 225, 255, 200));
    p.drawEllipse(centre, radius, radius);
}

void triangle(QPainter &p, qreal left, qreal right, bool pointsLeft)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 170));
    const qreal tip = pointsLeft ? left : right;
    const qreal base = pointsLeft ? right : left;
    p.drawPolygon(QPolygonF({QPointF(tip, 8), QPointF(base, 3), QPointF(base, 13)}));
}

void bar(QPainter &p, qreal x)
{
    p.fillRect(QRectF(x, 3, 2, 10), QColor(30, 90, 170));
}

void draw(QPainter &p, Glyph kind)
{
    switch (kind) {
    case Glyph::Preview:
        page(p, QRectF(1.5, 0.5, 10, 13));
        magnifier(p, QPointF(9.5, 9), 3.5);
        break;
    case Glyph::Print:
        page(p, QRectF(4.5, 0.5, 7, 7));
        p.setPen(QPen(Ink, 0.8));
        p.setBrush(QColor(170, 170, 175));
        p.drawRoundedRect(QRectF(0.5, 6.5, 15, 6), 1, 1);
        p.setBrush(Paper);
        p.drawRect(QRectF(3.5, 10.5, 9, 5));
        p.fillRect(QRectF(12, 8, 2, 1.5), QColor(60, 200, 60));
        break;
    case Glyph::Copy:
        p.setPen(QPen(Ink, 0.8));
        p.setBrush(QColor(190, 140, 80));
        p.drawRoundedRect(QRectF(6.5, 3.5, 9, 12), 1, 1);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(9, 2.5, 4, 2.5));
        page(p, QRectF(8.5, 6.5, 5, 7));
        page(p, QRectF(0.5, 0.5, 5, 7));
        redArrow(p, QPointF(3, 9), QPointF(7.5, 12));
        break;
    case Glyph::Save:
        p.setPen(QPen(Ink, 0.8));
        p.setBrush(QColor(50, 70, 150));
        p.drawRect(QRectF(5.5, 4.5, 10, 11));
        p.setBrush(QColor(220, 220, 220));
        p.drawRect(QRectF(7.5, 4.5, 6, 4));
        p.setBrush(Paper);
        p.drawRect(QRectF(7.5, 11.5, 6, 4));
        page(p, QRectF(0.5, 0.5, 5, 7));
        redArrow(p, QPointF(3, 8.5), QPointF(8, 12));
        break;
    case Glyph::Help: {
        p.setPen(QPen(QColor(180, 130, 0), 0.8));
        p.setBrush(QColor(255, 215, 40));
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Red);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Glyph::Exit:
        p.setPen(QPen(Red, 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 2, 12, 12));
        p.drawLine(QPointF(4.2, 4.2), QPointF(11.8, 11.8));
        break;
    case Glyph::First:
        bar(p, 2);
        triangle(p, 4, 13, true);
        break;
    case Glyph::Previous:
        triangle(p, 3.5, 12.5, true);
        break;
    case Glyph::Next:
        triangle(p, 3.5, 12.5, false);
        break;
    case Glyph::Last:
        triangle(p, 3, 12, false);
        bar(p, 12);
        break;
    case Glyph::ZoomIn:
    case Glyph::ZoomOut:
        magnifier(p, QPointF(6.5, 6.5), 5);
        p.setPen(QPen(Ink, 1.5));
        p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
        if (kind == Glyph::ZoomIn)
            p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
        break;
    case Glyph::Door:
        p.setPen(QPen(Ink, 0.8));
        p.setBrush(QColor(150, 95, 45));
        p.drawRect(QRectF(3.5, 0.5, 9, 15));
        p.setBrush(QColor(230, 190, 60));
        p.drawEllipse(QPointF(10.5, 8.5), 1, 1);
        break;
    case Glyph::AppIcon: {
        // A finder-pattern corner on each side but one, and a few modules.
        p.fillRect(QRectF(0, 0, 16, 16), Qt::white);
        const auto finder = [&p](qreal x, qreal y) {
            p.fillRect(QRectF(x, y, 5, 5), Qt::black);
            p.fillRect(QRectF(x + 1, y + 1, 3, 3), Qt::white);
            p.fillRect(QRectF(x + 2, y + 2, 1, 1), Qt::black);
        };
        finder(1, 1);
        finder(10, 1);
        finder(1, 10);
        for (const QPointF &m : {QPointF(7, 2), QPointF(8, 4), QPointF(7, 7), QPointF(10, 8),
                                 QPointF(12, 10), QPointF(9, 12), QPointF(13, 13), QPointF(7, 11)})
            p.fillRect(QRectF(m, QSizeF(1, 1)), QColor(200, 110, 20));
        break;
    }
    }
}

} // namespace

QIcon glyph(Glyph kind, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, kind != Glyph::AppIcon);
    painter.scale(size / 16.0, size / 16.0);
    draw(painter, kind);
    painter.end();
    return QIcon(pixmap);
}

} // namespace Toolkit
