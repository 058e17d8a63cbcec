#include "toolkit/GmPreview.h"

#include "toolkit/Accessibility.h"
#include "toolkit/MessageService.h"

#include <QPainter>
#include <QPageLayout>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace Toolkit {

namespace {

constexpr qreal MmPerInch = 25.4;
constexpr qreal PicturePixelsPerInch = 96;
constexpr qreal FooterFontPixels = 13; // at 96 pixels per inch

// The sheet of paper at the current zoom, drawn on a dark background.
class PageCanvas : public QWidget
{
public:
    explicit PageCanvas(const GmPreview &preview, QWidget *parent)
        : QWidget(parent)
        , m_preview(preview)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
        const QRectF paper = rect().adjusted(10, 10, -10, -10);
        painter.fillRect(paper.translated(3, 3), QColor(60, 60, 60));
        m_preview.paintPage(painter, paper, m_preview.currentPage(), true);
    }

private:
    const GmPreview &m_preview;
};

} // namespace

QRect GmPreview::visiblePixels(QSize picture, QPointF positionMm, qreal mmPerPixel)
{
    // Whole pixels from the first to the last one that reaches onto the paper.
    const auto range = [mmPerPixel](qreal start, qreal paper, int pixels) {
        const int first = std::clamp(int(std::floor(-start / mmPerPixel)), 0, pixels);
        const int last = std::clamp(int(std::ceil((paper - start) / mmPerPixel)), 0, pixels);
        return std::pair(first, std::max(first, last));
    };
    const auto [left, right] = range(positionMm.x(), PaperMm.width(), picture.width());
    const auto [top, bottom] = range(positionMm.y(), PaperMm.height(), picture.height());
    return QRect(left, top, right - left, bottom - top);
}

GmPreview::GmPreview(MessageService &messages, QWidget *parent)
    : QScrollArea(parent)
    , m_messages(messages)
    , m_pages(1)
{
    installAccessibility();
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    setWidget(new PageCanvas(*this, this));
    updateCanvas();
}

void GmPreview::clear()
{
    m_pages.assign(1, Page());
    m_current = 1;
    updateCanvas();
}

void GmPreview::setMargins(qreal leftMm, qreal topMm, qreal rightMm, qreal bottomMm)
{
    m_margins = QMarginsF(leftMm, topMm, rightMm, bottomMm);
    updateCanvas();
}

QRectF GmPreview::marginRectMm() const
{
    return QRectF(QPointF(0, 0), PaperMm).marginsRemoved(m_margins);
}

void GmPreview::drawGraphic(const QImage &picture, qreal xMm, qreal yMm, qreal scale)
{
    if (picture.isNull())
        return;
    m_pages[std::size_t(m_current - 1)].push_back({picture, QPointF(xMm, yMm), scale});
    updateCanvas();
}

void GmPreview::setCurrentPage(int page)
{
    m_current = std::clamp(page, 1, pageCount());
    updateCanvas();
}

void GmPreview::setZoom(int percent)
{
    m_zoom = std::clamp(percent, MinZoom, MaxZoom);
    updateCanvas();
}

bool GmPreview::cutsPicture(int page) const
{
    if (page < 1 || page > pageCount())
        return false;
    const QRectF sheet(QPointF(0, 0), PaperMm);
    for (const Graphic &g : m_pages[std::size_t(page - 1)]) {
        const qreal mmPerPixel = MmPerInch / PicturePixelsPerInch * g.scale;
        const QRectF placed(g.positionMm, QSizeF(g.picture.size()) * mmPerPixel);
        // A thousandth of a millimetre is not a cut.
        if (!sheet.adjusted(-1e-3, -1e-3, 1e-3, 1e-3).contains(placed))
            return true;
    }
    return false;
}

QString GmPreview::footerText(int page) const
{
    return QStringLiteral("Page {PAGE} of  {NUMPAGES}")
        .replace(QStringLiteral("{PAGE}"), QString::number(page))
        .replace(QStringLiteral("{NUMPAGES}"), QString::number(pageCount()));
}

void GmPreview::paintPage(QPainter &painter, const QRectF &paper, int page, bool guides) const
{
    painter.save();
    painter.fillRect(paper, Qt::white);

    // The footer: centred in the bottom margin, Arial 13 px at 96 per inch,
    // no rule line.
    const qreal unitsPerMm = paper.width() / PaperMm.width();
    QFont footer(QStringLiteral("Arial"));
    footer.setPixelSize(std::max(
        1, qRound(FooterFontPixels / PicturePixelsPerInch * MmPerInch * unitsPerMm)));
    painter.setFont(footer);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(paper.left(), paper.top() + marginRectMm().bottom() * unitsPerMm,
                            paper.width(), m_margins.bottom() * unitsPerMm),
                     Qt::AlignCenter, footerText(page));

    // Millimetres from the paper's top-left corner from here on.
    painter.translate(paper.topLeft());
    painter.scale(unitsPerMm, paper.height() / PaperMm.height());
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (guides) {
        painter.setPen(QPen(QColor(192, 192, 192), 0, Qt::DotLine)); // silver, cosmetic
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(marginRectMm());
    }
    if (page >= 1 && page <= pageCount()) {
        // Nothing is drawn beyond the paper, and only the pixels that fall on
        // it are handed to the painter: a huge picture costs what its visible
        // part costs.
        const QRectF sheet(QPointF(0, 0), PaperMm);
        painter.setClipRect(sheet);
        for (const Graphic &g : m_pages[std::size_t(page - 1)]) {
            const qreal mmPerPixel = MmPerInch / PicturePixelsPerInch * g.scale;
            const QRect shown = visiblePixels(g.picture.size(), g.positionMm, mmPerPixel);
            if (shown.isEmpty())
                continue;
            const QRectF target(g.positionMm + QPointF(shown.topLeft()) * mmPerPixel,
                                QSizeF(shown.size()) * mmPerPixel);
            painter.drawImage(target, g.picture, shown);
        }
    }
    painter.restore();
}

std::vector<int> GmPreview::pagesToPrint(int from, int to, int pageCount)
{
    const int low = std::max(std::min(from, to), 1);
    const int high = std::min(std::max(from, to), pageCount);
    std::vector<int> pages;
    for (int page = low; page <= high; ++page)
        pages.push_back(page);
    if (from > to)
        std::reverse(pages.begin(), pages.end());
    return pages;
}

int GmPreview::print(QPrinter *printer, int from, int to)
{
    if (!printer || !printer->isValid()) {
        m_messages.showMessage(QStringLiteral("Unable to print... No Printer available."));
        return 0;
    }
    printer->setDocName(QStringLiteral("<document>"));
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0)));
    printer->setFullPage(true);
    printer->setColorMode(QPrinter::Color);
    printer->setCollateCopies(false);
    printer->setDuplex(QPrinter::DuplexNone);

    const std::vector<int> pages = pagesToPrint(from, to, pageCount());
    if (pages.empty())
        return 0;
    QPainter painter;
    if (!painter.begin(printer)) {
        m_messages.showMessage(QStringLiteral("Unable to print... No Printer available."));
        return 0;
    }
    const QRectF paper = printer->pageLayout().fullRectPixels(printer->resolution());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            printer->newPage();
        paintPage(painter, paper, pages[i], false);
    }
    painter.end();
    return int(pages.size());
}

void GmPreview::updateCanvas()
{
    if (!widget())
        return;
    const qreal pixelsPerMm = logicalDpiX() / MmPerInch * m_zoom / 100.0;
    widget()->resize(int(PaperMm.width() * pixelsPerMm) + 20,
                     int(PaperMm.height() * pixelsPerMm) + 20);
    widget()->update();
    announce(*this, QStringLiteral("Print preview"),
             QStringLiteral("page %1 of %2, zoom %3 %").arg(m_current).arg(pageCount()).arg(m_zoom));
}

} // namespace Toolkit
