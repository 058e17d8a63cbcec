#include "print/PrintPreviewDesign.h"

#include "captions/TLForm.h"
#include "toolkit/Create.h"
#include "toolkit/WindowPlacement.h"

#include <QApplication>
#include <QBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace Print {

using Toolkit::create;

namespace {

Toolkit::BitmapButton *button(QWidget &parent, const char *name, const char *caption,
                              QRect geometry, Toolkit::Glyph glyph)
{
    auto *b = Toolkit::createButton<Toolkit::BitmapButton>(parent, name, caption, glyph);
    b->setGeometry(geometry);
    return b;
}

Toolkit::Label *label(QWidget &parent, const char *name, const char *caption, QPoint at)
{
    auto *l = create<Toolkit::Label>(parent, name);
    l->setText(QString::fromLatin1(caption));
    l->move(at);
    l->adjustSize();
    return l;
}

// The scrolling part of the top strip. The strip grows by the scroll bar's
// height while the bar is shown, so that the controls are never covered by it,
// and whatever gets the focus (by Tab or by a label's accelerator) is
// scrolled into view.
class StripScroller : public QScrollArea
{
public:
    StripScroller(QFrame &panel, int height)
        : QScrollArea(&panel)
        , m_panel(panel)
        , m_height(height)
    {
        setFrameStyle(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(false);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        viewport()->setAutoFillBackground(false);
        setMinimumWidth(60);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (now && widget() && widget()->isAncestorOf(now))
                bringIntoView(*now);
        });
    }

    // The whole control, not only its text cursor as ensureWidgetVisible
    // would for an edit box; a control wider than the view shows its start.
    void bringIntoView(const QWidget &control)
    {
        const QRect area(control.mapTo(widget(), QPoint(0, 0)), control.size());
        const int room = viewport()->width();
        const int margin = std::clamp((room - area.width()) / 2, 0, 8);
        int value = horizontalScrollBar()->value();
        if (area.right() + 1 + margin > value + room)
            value = area.right() + 1 + margin - room;
        if (area.left() - margin < value)
            value = area.left() - margin;
        horizontalScrollBar()->setValue(value);
    }

protected:
    bool focusNextPrevChild(bool next) override
    {
        // QScrollArea's own would scroll to an edit box's text cursor only.
        return QWidget::focusNextPrevChild(next);
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        const bool scrolls = widget() && widget()->width() > width();
        const int bar = horizontalScrollBar()->sizeHint().height();
        m_panel.setFixedHeight(m_height + (scrolls ? bar : 0) + 2 * m_panel.frameWidth());
    }

private:
    QFrame &m_panel;
    int m_height;
};

} // namespace

PrintPreviewDesign::PrintPreviewDesign(Captions::TLForm &form)
{
    form.setWindowTitle(QStringLiteral("Print Form"));
    QFont formFont(QStringLiteral("Times New Roman"));
    formFont.setPixelSize(16);
    form.setFont(formFont);
    Toolkit::placeOnScreen(form, QSize(798, 570));

    Panel3 = create<Toolkit::Panel>(form, "Panel3");
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel3->setFixedHeight(73);
    stripScroller = new StripScroller(*Panel3, 73 - 2 * Panel3->frameWidth());
    strip = new QWidget;
    stripScroller->setWidget(strip);
    QWidget &controls = *strip;
    Label11 = label(controls, "Label11", "Printer:", {15, 41});
    Label1 = label(controls, "Label1", "Print Page From:", {333, 42});
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // 102 px wide at least, ending just before fromPage; a wider caption grows
    // leftwards.
    Label1->setMinimumWidth(102);
    Label1->setGeometry(435 - 102, 42, 102, Label1->height());
    Label1->setCaption(Label1->text());
    Label2 = label(controls, "Label2", "To", {479, 42});
    Label2->setMinimumWidth(17);
    zoomOut = button(controls, "zoomOut", "Zoon out", {444, 6, 85, 30}, Toolkit::Glyph::ZoomOut);
    zoomIn = button(controls, "zoomIn", "Zoon In", {354, 6, 79, 30}, Toolkit::Glyph::ZoomIn);
    uFirst = button(controls, "uFirst", "&First", {13, 5, 80, 33}, Toolkit::Glyph::First);
    uFirst->setToolTip(QString::fromUtf8("最前一頁"));
    uPrevious = button(controls, "uPrevious", "Pre&v", {93, 5, 80, 33}, Toolkit::Glyph::Previous);
    uNext = button(controls, "uNext", "&Next", {173, 5, 80, 33}, Toolkit::Glyph::Next);
    uLast = button(controls, "uLast", "&Last", {253, 5, 80, 33}, Toolkit::Glyph::Last);
    for (QWidget *navigation : {uFirst, uPrevious, uNext, uLast})
        navigation->setEnabled(false);
    printer = create<Toolkit::ComboBox>(controls, "printer");
    printer->setEditable(false);
    printer->setGeometry(72, 41, 257, 24);
    fromPage = create<Toolkit::Edit>(controls, "fromPage");
    fromPage->setGeometry(436, 40, 37, 26);
    fromPage->setText(QStringLiteral("1"));
    toPage = create<Toolkit::Edit>(controls, "toPage");
    toPage->setGeometry(501, 40, 37, 26);
    toPage->setText(QStringLiteral("1"));
    // "&" in a label's caption marks the accelerator of the box beside it.
    Label11->setBuddy(printer);
    Label1->setBuddy(fromPage);
    Label2->setBuddy(toPage);

    Panel1 = create<Toolkit::Panel>(*Panel3, "Panel1");
    Panel1->setFrameStyle(QFrame::NoFrame);
    Panel1->setFixedWidth(260);
    QFont large(QStringLiteral("Times New Roman"));
    large.setPixelSize(19);
    Button1 = button(*Panel1, "Button1", "&Close", {164, 7, 80, 60}, Toolkit::Glyph::Door);
    printButton = button(*Panel1, "printButton", "&Print", {76, 7, 80, 60}, Toolkit::Glyph::Print);
    for (QWidget *b : {Button1, printButton})
        b->setFont(large);

    StatusBar1 = create<Toolkit::StatusBar>(form, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    statusPanel0 = new QLabel(StatusBar1);
    statusPanel0->setFixedWidth(150);
    statusPanel1 = new QLabel(StatusBar1);
    statusPanel1->setFixedWidth(100);
    StatusBar1->addWidget(statusPanel0);
    StatusBar1->addWidget(statusPanel1);

    GmPreview1 = create<Toolkit::GmPreview>(form, "GmPreview1", form.services().messages);
    GmPreview1->setMargins(12.7, 12.7, 12.7, 12.7);

    // Panel1 keeps to the right end of the top strip; the rest scrolls.
    auto *top = new QHBoxLayout(Panel3);
    top->setContentsMargins(Panel3->frameWidth(), Panel3->frameWidth(), Panel3->frameWidth(),
                            Panel3->frameWidth());
    top->setSpacing(0);
    top->addWidget(stripScroller, 1);
    top->addWidget(Panel1);
    auto *layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel3);
    layout->addWidget(GmPreview1, 1);
    layout->addWidget(StatusBar1);

    placeCaptions();

    // Tab order of the top strip: the page range first.
    QWidget *order[] = {fromPage, toPage, uFirst, uPrevious, uNext, uLast,
                        zoomIn, zoomOut, printer, Button1, printButton};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace Print

namespace Print {

void PrintPreviewDesign::placeCaptions()
{
    // The labels have sized themselves to their captions (the catalogue's may
    // be longer than the design's); the boxes beside them make room, so that
    // no caption is covered or covers a box.
    const int gap = 4;
    const int printerLeft = std::max(72, Label11->geometry().right() + 1 + gap);
    const int printerRight = std::min(72 + 257, Label1->geometry().left() - gap);
    printer->setGeometry(printerLeft, 41, std::max(40, printerRight - printerLeft), 24);
    toPage->move(std::max(501, Label2->geometry().right() + 1 + gap), 40);
    // The scrolling part holds everything left of Panel1, so that Panel1
    // never covers the page range or the zoom buttons.
    int right = 0;
    for (const QWidget *w : {static_cast<QWidget *>(toPage), static_cast<QWidget *>(zoomOut),
                             static_cast<QWidget *>(Label2)})
        right = std::max(right, w->geometry().right() + 1);
    strip->resize(right + gap, 73 - 2 * Panel3->frameWidth());
}

} // namespace Print
