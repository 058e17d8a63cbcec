// The program as a process.

#include "app/DisplayCheck.h"
#include "tests/common/TempDir.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <sys/wait.h>

namespace {

// What the program prints, and its exit status, run through the shell.
std::pair<std::string, int> run(const std::string &environment)
{
    // env -u removes a variable and NAME=VALUE sets one, both for the child only. The program path
    // is quoted for the shell, and stderr is merged so the output holds every line printed.
    const std::string command = "env " + environment + " '" + ORVANE_QR + "' 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {"popen failed", -1};
    std::string output;
    char buffer[512];
    // Reads until fread returns 0 at the end of the stream.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    const int status = pclose(pipe);
    // A normal exit gives its status, and a death by signal becomes 128 plus the signal number, as
    // in the shell; an abort therefore shows as 134.
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

} // namespace

TEST(ProgramTest, WithoutADisplayItSaysSoInOneLine)
{
    // Every variable that could name a display or choose a platform is removed.
    const auto [output, status] =
        run("-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output, "orvane-qr: no display to show the window on (DISPLAY is not set)\n");
}

TEST(ProgramTest, AWaylandSessionWithoutQtsWaylandPluginIsToldWhatToInstall)
{
    using Environment = std::map<std::string, QByteArray>;
    // One expected text per outcome: an install hint, a note that X11 is used instead, and the
    // no-display message; an empty text stands for none.
    const QString install = "orvane-qr: this is a Wayland session, but Qt's Wayland platform "
                            "plugin is not installed: install the package qt6-wayland";
    const QString throughX11 = "orvane-qr: Qt's Wayland platform plugin is not installed "
                               "(package qt6-wayland); the window is shown through X11";
    const QString noDisplay = "orvane-qr: no display to show the window on (DISPLAY is not set)";
    struct Case { Environment environment; bool plugin; QString problem; QString note; QByteArray platform; };
    const Case cases[] = {
        {{{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}}, false, install, {}, {}},
        {{{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}}, false, install, {}, {}},
        {{{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
         false, {}, throughX11, "xcb"},
        {{{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}}, true, {}, {}, {}},
        // GNOME's Wayland sessions get X11 from Qt unless asked otherwise.
        {{{"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"},
          {"DISPLAY", ":0"}}, false, {}, {}, {}},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"XDG_SESSION_TYPE", "wayland"}}, false, {}, {}, {}},
        {{{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, false, {}, {}, {}},
        {{}, true, noDisplay, {}, {}},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, false, {}, {}, {}},
    };
    // chooseDisplay reads variables through the lookup it is given, here each case's map, so every
    // case runs without starting Qt.
    for (const Case &c : cases) {
        const App::DisplayChoice choice = App::chooseDisplay(
            [&c](const char *name) {
                const auto found = c.environment.find(name);
                return found == c.environment.end() ? QByteArray() : found->second;
            },
            c.plugin);
        SCOPED_TRACE(c.problem.toStdString() + c.note.toStdString());
        EXPECT_EQ(choice.problem, c.problem);
        EXPECT_EQ(choice.note, c.note);
        EXPECT_EQ(choice.platform, c.platform);
    }

    TestSupport::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    // No plugin file exists yet in the folder, so the search finds nothing, even with an empty
    // folder name in the list.
    EXPECT_FALSE(App::hasWaylandPlugin({folder, QString()}));
    TestSupport::writeFileBytes(dir.file("libqwayland-generic.so"), {0});
    // A missing first folder is passed over and the plugin is found in the second.
    EXPECT_TRUE(App::hasWaylandPlugin({"/nonexistent", folder}));

    // The program itself, where this system lacks the plugin: a message and
    // exit status 1, not Qt's abort (134).
    if (App::hasWaylandPlugin(App::platformPluginFolders()))
        GTEST_SKIP() << "qt6-wayland is installed here: the program would try Wayland";
    // Reached only when the plugin is absent. With DISPLAY removed there is no X11 to fall back
    // to, so the program must print the install hint and exit with 1.
    const auto [output, status] =
        run("-u DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE "
            "WAYLAND_DISPLAY=wayland-orvane-test");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output, install.toStdString() + "\n");
}
