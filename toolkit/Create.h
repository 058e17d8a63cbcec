#pragma once

#include "toolkit/Glyphs.h"

#include <QString>
#include <QWidget>

#include <utility>

namespace Toolkit {

// How the window designs make their components: each is owned by its parent
// and named, since the name is what the caption catalogue and the tests know
// it by.

/// A new component of class T on `parent`, named `name`; `arguments` go to
/// T's constructor before the parent.
template <class T, class... Arguments>
T *create(QWidget &parent, const char *name, Arguments &&...arguments)
{
    auto *component = new T(std::forward<Arguments>(arguments)..., &parent);
    component->setObjectName(QString::fromLatin1(name));
    return component;
}

/// A new button of class T on `parent` with its design caption (UTF-8) and
/// its glyph; the design places it.
template <class T>
T *createButton(QWidget &parent, const char *name, const char *caption, Glyph kind)
{
    auto *button = create<T>(parent, name);
    button->setText(QString::fromUtf8(caption));
    button->setIcon(glyph(kind));
    return button;
}

} // namespace Toolkit
