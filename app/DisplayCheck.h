#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace App {

/// What the program does about the display before it makes its application
/// object, which would abort when the platform it asks for cannot start.
struct DisplayChoice
{
    QString problem;  ///< when set: said on standard error, and the program ends
    QString note;     ///< when set: said on standard error, and the program goes on
    QByteArray platform; ///< when set: the platform to use instead (QT_QPA_PLATFORM)
};

/// The choice for an environment (`variable` gives a variable's value, empty
/// when unset) where Qt's Wayland platform plugin is present or not. A
/// Wayland session (XDG_SESSION_TYPE=wayland outside GNOME, or
/// QT_QPA_PLATFORM=wayland) without the plugin goes through X11 when there is
/// an X display, and otherwise ends with what to install; no display at all
/// ends with "orvane-qr: no display to show the window on (DISPLAY is not
/// set)".
DisplayChoice chooseDisplay(const std::function<QByteArray(const char *)> &variable,
                            bool waylandPlugin);

/// True when one of `folders` holds Qt's Wayland platform plugin.
bool hasWaylandPlugin(const QStringList &folders);

/// The folders Qt looks for platform plugins in, from the environment and
/// Qt's own installation.
QStringList platformPluginFolders();

} // namespace App
