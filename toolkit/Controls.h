#pragma once

// The window components. Each declares its class ancestry, most derived first,
// in the "Ancestry" class info, so that the caption catalogue can tell labels
// and button controls from other components by class name.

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

class Label : public QLabel
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TLabel TCustomLabel TGraphicControl TControl TComponent TPersistent "
                            "TObject")
public:
    using QLabel::QLabel;
};

class PushButton : public QPushButton
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TButton TButtonControl TWinControl TControl TComponent TPersistent "
                            "TObject")
public:
    using QPushButton::QPushButton;
};

class BitmapButton : public QPushButton
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TBitBtn TButton TButtonControl TWinControl TControl TComponent "
                            "TPersistent TObject")
public:
    using QPushButton::QPushButton;
};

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

class Memo : public QPlainTextEdit
{
    Q_OBJECT
    Q_CLASSINFO("Ancestry", "TTntMemo TCustomMemo TCustomEdit TWinControl TControl TComponent "
                            "TPersistent TObject")
public:
    using QPlainTextEdit::QPlainTextEdit;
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
