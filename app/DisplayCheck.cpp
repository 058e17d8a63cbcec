/*
 * Decides, before any Qt application object exists, whether the program may start, should warn, or
 * must force another platform. chooseDisplay works only from the variable lookup it is given and a
 * flag for whether the Wayland plugin is present. That flag comes from hasWaylandPlugin searching
 * the folders that platformPluginFolders lists.
 */
#include "app/DisplayCheck.h"

#include <QDir>
#include <QLibraryInfo>

namespace App {

DisplayChoice chooseDisplay(const std::function<QByteArray(const char *)> &variable,
                            bool waylandPlugin)
{
    const QByteArray platform = variable("QT_QPA_PLATFORM");
    // Both variables are joined and lowercased, so values such as "GNOME" or "ubuntu:GNOME" both
    // contain "gnome".
    const QByteArray desktops =
        (variable("XDG_CURRENT_DESKTOP") + ':' + variable("XDG_SESSION_DESKTOP")).toLower();
    // Qt turns to Wayland by itself in a Wayland session, except on GNOME.
    const bool wayland = platform.startsWith("wayland")
                         || (platform.isEmpty() && variable("XDG_SESSION_TYPE") == "wayland"
                             && !desktops.contains("gnome"));
    // Any non-empty DISPLAY counts as an X display.
    const bool x11 = !variable("DISPLAY").isEmpty();
    if (wayland && !waylandPlugin) {
        if (x11) {
            // No problem, a note, and "xcb" as the forced platform.
            return {QString(),
                    QStringLiteral("orvane-qr: Qt's Wayland platform plugin is not installed "
                                   "(package qt6-wayland); the window is shown through X11"),
                    "xcb"};
        }
        return {QStringLiteral("orvane-qr: this is a Wayland session, but Qt's Wayland platform "
                               "plugin is not installed: install the package qt6-wayland"),
                QString(), QByteArray()};
    }
    // Only when no platform is forced: an explicit QT_QPA_PLATFORM is left for Qt to try.
    if (platform.isEmpty() && !x11 && variable("WAYLAND_DISPLAY").isEmpty())
        return {QStringLiteral("orvane-qr: no display to show the window on (DISPLAY is not set)"),
                QString(), QByteArray()};
    return {};
}

bool hasWaylandPlugin(const QStringList &folders)
{
    for (const QString &folder : folders) {
        // Empty entries are skipped, since QDir("") would search the current directory.
        if (!folder.isEmpty()
            && !QDir(folder).entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

QStringList platformPluginFolders()
{
    // Search order: the explicit platform plugin path, then each QT_PLUGIN_PATH entry's
    // "platforms" folder, then Qt's own installation.
    QStringList folders = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH")
                              .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &path :
         qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return folders;
}

} // namespace App
