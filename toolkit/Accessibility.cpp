#include "toolkit/Accessibility.h"

#include "toolkit/ImageControl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace Toolkit {

namespace {

// A picture a reader can name and describe: the preview image, the print
// preview's page. Its scroll bars are the keyboard's business, not the
// reader's, so it has no children.
class GraphicAccessible : public QAccessibleWidget
{
public:
    explicit GraphicAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Graphic)
    {
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
};

// The preview image also tells its size and where it is on the screen.
class PictureAccessible : public GraphicAccessible, public QAccessibleImageInterface
{
public:
    explicit PictureAccessible(ImageControl *control)
        : GraphicAccessible(control)
    {
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface *>(this);
        return GraphicAccessible::interface_cast(type);
    }
    QString imageDescription() const override { return widget()->accessibleDescription(); }
    QSize imageSize() const override { return control()->picture().size(); }
    QPoint imagePosition() const override
    {
        return control()->viewport()->mapToGlobal(control()->pictureRect().topLeft());
    }

private:
    const ImageControl *control() const { return static_cast<const ImageControl *>(widget()); }
};

QAccessibleInterface *makeInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("Toolkit::ImageControl"))
        return new PictureAccessible(static_cast<ImageControl *>(object));
    if (className == QLatin1String("Toolkit::GmPreview"))
        return new GraphicAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(makeInterface);
        return true;
    }();
    (void)installed;
}

void announce(QWidget &control, const QString &name, const QString &description)
{
    control.setAccessibleName(name);
    control.setAccessibleDescription(description);
    QAccessibleEvent named(&control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent described(&control, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

} // namespace Toolkit
