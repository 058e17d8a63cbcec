/*
 * Locates the caption catalogue, an INI file named after the executable and kept beside it, and
 * moves window captions between it and the window. applyCaptions reads, from the section named
 * after the window, the title and the text of each captioned component, keeping the current text
 * when a key is absent. storeCaptions writes those same keys back. A component counts as captioned
 * when its class ancestry names a label, a button control or TXiButton, and it has an object name,
 * which serves as its key.
 */
#include "captions/Catalogue.h"

#include "captions/TLForm.h"
#include "toolkit/ProfileFile.h"

#include "toolkit/CaptionLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMetaClassInfo>
#include <QWidget>

#include <functional>

namespace Captions {

namespace {

const char CaptionKey[] = "Caption";

// Visits the components the window owns in creation order, depth first, each
// before its children.
void forEachComponent(const QObject &parent, const std::function<void(QObject &)> &visit)
{
    for (QObject *child : parent.children()) {
        visit(*child);
        forEachComponent(*child, visit);
    }
}

void forEachCaptioned(const TLForm &window, const std::function<void(QObject &)> &visit)
{
    forEachComponent(window, [&visit](QObject &component) {
        // Components without an object name are skipped, since the name is the catalogue key.
        if (hasCatalogueCaption(&component) && !component.objectName().isEmpty())
            visit(component);
    });
}

} // namespace

QString catalogPathFor(const QString &executablePath)
{
    const QFileInfo executable(executablePath);
    const QString name = executable.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Because of dot > 0, a leading dot stays part of the name: ".app" gives ".app.INI", while
    // "maker.exe" gives "maker.INI".
    const QString stem = dot > 0 ? name.left(dot) : name;
    return executable.dir().filePath(stem + QStringLiteral(".INI"));
}

QString defaultCatalogPath()
{
    return catalogPathFor(QCoreApplication::applicationFilePath());
}

bool isKindOf(const QObject *component, std::string_view className)
{
    const QMetaObject *meta = component->metaObject();
    // A class-info entry named Ancestry, a space-separated list of class names, takes the place of
    // the meta-object chain; when present, only its names count.
    const int index = meta->indexOfClassInfo("Ancestry");
    if (index >= 0) {
        const std::string_view ancestry = meta->classInfo(index).value();
        std::size_t begin = 0;
        while (begin < ancestry.size()) {
            std::size_t end = ancestry.find(' ', begin);
            if (end == std::string_view::npos)
                end = ancestry.size();
            if (ancestry.substr(begin, end - begin) == className)
                return true;
            begin = end + 1;
        }
        return false;
    }
    // Without that entry, the class and each of its superclasses are compared by name.
    for (; meta; meta = meta->superClass()) {
        if (className == meta->className())
            return true;
    }
    return false;
}

bool hasCatalogueCaption(const QObject *component)
{
    return isKindOf(component, "TCustomLabel") || isKindOf(component, "TButtonControl")
           || isKindOf(component, "TXiButton");
}

void applyCaptions(TLForm &window)
{
    const Toolkit::ProfileFile catalogue(window.services().catalogPath);
    const QString section = window.objectName();
    window.setWindowTitle(catalogue.readString(section, CaptionKey, window.windowTitle()));
    forEachCaptioned(window, [&](QObject &component) {
        const QString caption = component.property("text").toString();
        component.setProperty("text",
                              catalogue.readString(section, component.objectName(), caption));
    });
    // Runs after the texts are set, so accessible names come from the catalogue's captions.
    nameLabelledControls(window);
}

void nameLabelledControls(QWidget &window)
{
    // A label names the control it leads to, wherever the two sit: a screen
    // reader hears the caption, without its accelerator marker.
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (label->buddy())
            label->buddy()->setAccessibleName(Toolkit::withoutMnemonic(label->text()));
    }
}

void storeCaptions(TLForm &window)
{
    std::vector<std::pair<QString, QString>> entries;
    // The title goes first under the Caption key, then the components in the same order
    // applyCaptions reads them.
    entries.emplace_back(CaptionKey, window.windowTitle());
    forEachCaptioned(window, [&entries](QObject &component) {
        entries.emplace_back(component.objectName(), component.property("text").toString());
    });
    Toolkit::ProfileFile catalogue(window.services().catalogPath);
    catalogue.writeStrings(window.objectName(), entries);
}

} // namespace Captions
