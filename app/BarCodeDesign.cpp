/*
 * Builds every control of the main window on the given form and arranges them. It first sets the
 * window's title, font, icon and starting size, then creates the status bar, the five panels and
 * their children, and the save dialog, each with its settings. Next, box layouts put them in
 * place: the editor panel on the left, the grey picture panel beside it, and the two button strips
 * and the status bar across the bottom. It ends by fitting the scale box beside its caption and
 * chaining the tab order, so every control must exist before those two last steps.
 */
#include "app/BarCodeDesign.h"

#include "captions/TLForm.h"
#include "toolkit/Create.h"
#include "toolkit/WindowPlacement.h"

#include <QBoxLayout>

namespace App {

using Toolkit::create;

namespace {

const char DesignAddress[] = "https://www.orvane.example/qr-code-maker";

// Size is set in pixels rather than points, so the text keeps the same pixel height whatever
// point-to-pixel conversion the screen uses.
QFont font(const char *family, int pixels)
{
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixels);
    return f;
}

// Width is fixed and height expands, so the button fills the height of its 41 px strip.
Toolkit::XiButton *button(QWidget &parent, const char *name, const char *caption, int width,
                          Toolkit::Glyph glyph)
{
    auto *b = Toolkit::createButton<Toolkit::XiButton>(parent, name, caption, glyph);
    b->setFixedWidth(width);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return b;
}

Toolkit::Panel *panel(QWidget &parent, const char *name, QFrame::Shadow bevel)
{
    auto *p = create<Toolkit::Panel>(parent, name);
    // Plain means no frame at all; Sunken or Raised are combined with QFrame::Panel to draw the
    // bevel.
    p->setFrameStyle(bevel == QFrame::Plain ? QFrame::NoFrame : (QFrame::Panel | bevel));
    return p;
}

QBoxLayout *box(QBoxLayout::Direction direction, QWidget *owner, int margin)
{
    // With a null owner the layout stays unattached until it is added to another layout.
    auto *layout = new QBoxLayout(direction, owner);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    return layout;
}

} // namespace

BarCodeDesign::BarCodeDesign(Captions::TLForm &form)
{
    form.setWindowTitle(QStringLiteral("Orvane QR Code  Maker"));
    form.setFont(font("MS Sans Serif", 11));
    form.setWindowIcon(Toolkit::glyph(Toolkit::Glyph::AppIcon, 64));
    Toolkit::placeOnScreen(form, QSize(800, 726));

    StatusBar2 = create<Toolkit::StatusBar>(form, "StatusBar2");
    StatusBar2->setSizeGripEnabled(false);
    // With no size grip and a height of 1 px, the status bar shows only as a line under the button
    // strips.
    StatusBar2->setFixedHeight(1);

    Panel1 = panel(form, "Panel1", QFrame::Sunken);
    // Without auto-fill the palette's Window colour is never painted, and the grey would not show
    // behind the picture.
    Panel1->setAutoFillBackground(true);
    QPalette grey = Panel1->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    Panel1->setPalette(grey);
    image = create<Toolkit::ImageControl>(*Panel1, "image");

    Panel2 = panel(form, "Panel2", QFrame::Raised);
    Panel2->setFixedHeight(41);
    saveButton = button(*Panel2, "saveButton", "&Save To File", 108, Toolkit::Glyph::Save);
    helpButton = button(*Panel2, "helpButton", "&Help", 72, Toolkit::Glyph::Help);
    exitButton = button(*Panel2, "exitButton", "&Exit", 100, Toolkit::Glyph::Exit);
    copyButton = button(*Panel2, "copyButton", "&Copy To Clipboard", 126, Toolkit::Glyph::Copy);
    printButton = button(*Panel2, "printButton", "&Print", 70, Toolkit::Glyph::Print);

    Panel3 = panel(form, "Panel3", QFrame::Raised);
    Panel3->setFixedHeight(41);
    previewButton = button(*Panel3, "previewButton", "Pre&view", 100, Toolkit::Glyph::Preview);

    Panel4 = panel(form, "Panel4", QFrame::Raised);
    // The editor column keeps 337 px, and Panel1 takes whatever width remains through its stretch.
    Panel4->setFixedWidth(337);
    value = create<Toolkit::Memo>(*Panel4, "value");
    value->setFont(font("MS Sans Serif", 13));
    value->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Lines wrap at the widget's width, so a horizontal bar is never needed.
    value->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    value->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    value->setPlainText(QString::fromLatin1(DesignAddress));
    Panel5 = panel(*Panel4, "Panel5", QFrame::Plain);
    Panel5->setFixedHeight(72);
    Label7 = create<Toolkit::Label>(*Panel5, "Label7");
    Label7->setText(QStringLiteral("Value:"));
    Label7->setFont(font("Century Gothic", 16));
    // Panel5 has no layout, so its children sit at fixed positions: the scale row at y 10 and the
    // "Value:" caption at y 43, all inside its 72 px.
    Label7->setGeometry(7, 43, 120, 21);
    Label1 = create<Toolkit::Label>(*Panel5, "Label1");
    Label1->setText(QStringLiteral("Scale:"));
    Label1->setFont(font("Century Gothic", 16));
    Label1->move(7, 10);
    // adjustSize fits Label1's width to its caption, and placeCaptions reads that width.
    Label1->adjustSize();
    scale = create<Toolkit::Edit>(*Panel5, "scale");
    scale->setFont(font("MS Sans Serif", 16));
    // The box spans x 59 to 267 (right edge = 59 + 209 − 1).
    scale->setGeometry(59, 10, 209, 28);
    scale->setText(QStringLiteral("8"));
    // Each buddy ties a caption to its control, so a mnemonic in the caption moves the focus
    // there.
    Label1->setBuddy(scale);
    Label7->setBuddy(value);
    Label7->setMinimumWidth(120);

    SaveDialog1 = create<Toolkit::SaveDialog>(form, "SaveDialog1", form.services().fileDialog);
    SaveDialog1->filter = QStringLiteral("JPeg Image (*.jpg);;Bitmap (*.bmp)");
    SaveDialog1->defaultSuffix = QStringLiteral("jpg");

    // Placement: the two button strips and the 1 px status bar at the bottom,
    // the editor's panel at the left, the picture's panel in the rest.
    QBoxLayout *formLayout = box(QBoxLayout::TopToBottom, &form, 0);
    QBoxLayout *top = box(QBoxLayout::LeftToRight, nullptr, 0);
    // Stretch 1 gives the top row all the height the fixed-height strips leave over.
    formLayout->addLayout(top, 1);
    top->addWidget(Panel4);
    top->addWidget(Panel1, 1);
    formLayout->addWidget(Panel3);
    formLayout->addWidget(Panel2);
    formLayout->addWidget(StatusBar2);

    // The margin equals the frame width, so the image fills Panel1 without covering its bevel.
    box(QBoxLayout::TopToBottom, Panel1, Panel1->frameWidth())->addWidget(image);

    QBoxLayout *commands = box(QBoxLayout::LeftToRight, Panel2, 1);
    for (QWidget *w : {static_cast<QWidget *>(printButton), static_cast<QWidget *>(copyButton),
                       static_cast<QWidget *>(saveButton), static_cast<QWidget *>(helpButton)})
        commands->addWidget(w);
    // The stretch pushes Exit to the right edge, after Print, Copy, Save and Help.
    commands->addStretch(1);
    commands->addWidget(exitButton);

    QBoxLayout *previewStrip = box(QBoxLayout::LeftToRight, Panel3, 1);
    // The stretch first puts Preview at the right end of its strip.
    previewStrip->addStretch(1);
    previewStrip->addWidget(previewButton);

    QBoxLayout *editor = box(QBoxLayout::TopToBottom, Panel4, 1);
    editor->addWidget(Panel5);
    editor->addWidget(value, 1);

    // Runs once the captions are set and Label1 has its size.
    placeCaptions();

    // Tab goes as the eye does: the scale, the text, the picture (only while
    // it is larger than its area and so can be scrolled), Preview, then the
    // bottom row from the left, Exit last.
    QWidget *order[] = {scale, value, image, previewButton, printButton, copyButton,
                        saveButton, helpButton, exitButton};
    // Each pair is linked in turn: nine widgets, eight calls.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace App

namespace App {

void BarCodeDesign::placeCaptions()
{
    // The scale box starts after "Scale:" as the catalogue has it, keeping its
    // right edge, so that a longer caption is never covered by the box.
    const QRect box = scale->geometry();
    // QRect::right() is x + width − 1. For a label at x 7 and 45 px wide, right is 51 and 51 + 3 =
    // 54, so the floor of 59 holds. At 60 px wide the box starts at 69 instead, and its width
    // becomes 268 − 69 = 199, but never less than 40.
    const int left = std::max(59, Label1->geometry().right() + 1 + 2);
    scale->setGeometry(left, box.y(), std::max(40, box.right() + 1 - left), box.height());
}

} // namespace App
