#pragma once

#include <QImage>
#include <QMarginsF>
#include <QPointF>
#include <QScrollArea>

#include <vector>

class QPainter;
class QPrinter;

namespace Toolkit {

class MessageService;

/// The print-preview control: pages of A4 portrait paper holding pictures
/// placed in millimetres from the paper's top-left corner, shown one at a
/// time at a zoom, and printed through a printer. One routine, paintPage,
/// draws a page for the screen and for the printer. A screen reader hears it
/// as "Print preview", described by its page and zoom.
class GmPreview : public QScrollArea
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TGmPreview TScrollingWinControl TWinControl TControl TComponent "
                            "TPersistent TObject")
public:
    static constexpr QSizeF PaperMm{210, 297};
    static constexpr int MinZoom = 5;
    static constexpr int MaxZoom = 400;

    GmPreview(MessageService &messages, QWidget *parent = nullptr);

    /// Leaves exactly one empty page, which is current.
    void clear();
    void setMargins(qreal leftMm, qreal topMm, qreal rightMm, qreal bottomMm);
    QRectF marginRectMm() const;

    /// Draws a picture on the current page with its top-left corner at
    /// (xMm, yMm) from the paper's corner; its size is its pixels at 96 per
    /// inch, times `scale`. The page shares the picture's pixels (no copy).
    /// A null picture draws nothing.
    void drawGraphic(const QImage &picture, qreal xMm, qreal yMm, qreal scale);

    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    void firstPage() { setCurrentPage(1); }
    void previousPage() { setCurrentPage(m_current - 1); }
    void nextPage() { setCurrentPage(m_current + 1); }
    void lastPage() { setCurrentPage(pageCount()); }

    int zoom() const { return m_zoom; }
    int zoomStep() const { return 10; }
    /// Sets the zoom in percent, kept within 5 to 400.
    void setZoom(int percent);

    /// True when a picture on page `page` runs past the edge of the paper, so
    /// that it prints cut.
    bool cutsPicture(int page) const;

    /// "Page {PAGE} of  {NUMPAGES}" with both macros expanded.
    QString footerText(int page) const;

    /// The pixels of a picture of size `picture` placed at `positionMm` that
    /// fall on the paper, `mmPerPixel` millimetres a pixel.
    static QRect visiblePixels(QSize picture, QPointF positionMm, qreal mmPerPixel);

    /// Draws page `page` (1-based) into `paper`, the rectangle the whole
    /// sheet takes on the painter; margin guides only when `guides`.
    void paintPage(QPainter &painter, const QRectF &paper, int page, bool guides) const;

    /// The pages of `pageCount` that a print from `from` to `to` gives, in
    /// order: the range (descending when from > to) cut to 1...pageCount
    /// first, so any two numbers cost only the pages there are.
    static std::vector<int> pagesToPrint(int from, int to, int pageCount);

    /// Prints pagesToPrint(from, to, pageCount()) on A4 portrait, colour,
    /// one-sided, not collated, as the document "<document>". Without a
    /// printer it shows "Unable to print... No Printer available." and
    /// prints nothing.
    /// @return the number of pages printed
    int print(QPrinter *printer, int from, int to);

private:
    struct Graphic
    {
        QImage picture;
        QPointF positionMm;
        qreal scale;
    };
    using Page = std::vector<Graphic>;

    void updateCanvas();

    MessageService &m_messages;
    std::vector<Page> m_pages;
    int m_current = 1;
    int m_zoom = 100;
    QMarginsF m_margins{12.7, 12.7, 12.7, 12.7}; // half an inch on every side
};

} // namespace Toolkit
