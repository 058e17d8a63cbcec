#include "toolkit/Accessibility.h"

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

QAccessibleInterface *makeInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("Toolkit::ImageControl"))
        return new GraphicAccessible(static_cast<QWidget *>(object));
    if (className == QLatin1String("Toolkit::GmPreview"))
        return new GraphicAccessible(static_cast<QWidget *>(object));
    // Panels group controls; a reader has no use for hearing them as frames.
    if (className == QLatin1String("Toolkit::Panel"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Pane);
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
