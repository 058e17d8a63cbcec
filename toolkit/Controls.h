#pragma once

// The window components. Each declares its class ancestry, most derived first,
// in the "Ancestry" class info, so that the caption catalogue can tell labels
// and button controls from other components by class name.

#include "toolkit/CaptionLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

namespace Toolkit {

/// A label that sizes itself to its caption, as the platform's auto-size
/// labels do: whatever sets its "text" property (the caption catalogue among
/// them) gets a label wide enough to show the caption whole, never narrower
/// than its minimum width. A right-aligned label keeps its right edge.
class Label : public QLabel
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TLabel TCustomLabel TGraphicControl TControl TComponent TPersistent "
                            "TObject")
    Q_PROPERTY(QString text READ text WRITE setCaption)
public:
    using QLabel::QLabel;

    void setCaption(const QString &caption);
};

/// A push button that, focused, runs its command on Return or Enter as on
/// Space, as the platform's buttons do.
class PushButton : public QPushButton
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TButton TButtonControl TWinControl TControl TComponent TPersistent "
                            "TObject")
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

/// A push button with a glyph left of its caption, 4 px apart, centred
/// together; a caption too wide goes on two lines, then smaller (see
/// layoutCaption).
class BitmapButton : public PushButton
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TBitBtn TButton TButtonControl TWinControl TControl TComponent "
                            "TPersistent TObject")
public:
    using PushButton::PushButton;

    /// The room of the glyph and the caption: the face inside its bevel.
    QRect captionFace() const { return rect().adjusted(4, 3, -4, -3); }
    ButtonCaption caption() const { return buttonCaption(*this, captionFace(), 4); }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

/// True when `event` is Return or Enter, and then clicks `button`.
bool clickOnReturn(QPushButton &button, QKeyEvent *event);

class CheckBox : public QCheckBox
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TCheckBox TCustomCheckBox TButtonControl TWinControl TControl "
                            "TComponent TPersistent TObject")
public:
    using QCheckBox::QCheckBox;
};

class RadioButton : public QRadioButton
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TRadioButton TButtonControl TWinControl TControl TComponent "
                            "TPersistent TObject")
public:
    using QRadioButton::QRadioButton;
};

class Edit : public QLineEdit
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TEdit TCustomEdit TWinControl TControl TComponent TPersistent TObject")
public:
    using QLineEdit::QLineEdit;
};

/// The Unicode multi-line editor. Tab moves the focus on, as the platform's
/// memo does by default; it never becomes part of the text. Each paragraph
/// runs in its own direction: Arabic and Hebrew ones from the right edge.
class Memo : public QPlainTextEdit
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TTntMemo TCustomMemo TCustomEdit TWinControl TControl TComponent "
                            "TPersistent TObject")
public:
    explicit Memo(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void followParagraphDirections();

    bool m_rightToLeft = false; ///< some paragraph runs from the right
};

class Panel : public QFrame
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TPanel TCustomPanel TCustomControl TWinControl TControl TComponent "
                            "TPersistent TObject")
public:
    using QFrame::QFrame;
};

class GroupBox : public QGroupBox
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TGroupBox TCustomGroupBox TCustomControl TWinControl TControl "
                            "TComponent TPersistent TObject")
public:
    using QGroupBox::QGroupBox;
};

class ComboBox : public QComboBox
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TComboBox TCustomComboBox TWinControl TControl TComponent "
                            "TPersistent TObject")
public:
    using QComboBox::QComboBox;
};

class StatusBar : public QStatusBar
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TStatusBar TWinControl TControl TComponent TPersistent TObject")
public:
    using QStatusBar::QStatusBar;
};

} // namespace Toolkit
