#pragma once

#include "tests/common/RecordingMessages.h"
#include "toolkit/Services.h"

#include <QImage>
#include <QList>
#include <QStringList>

#include <deque>

namespace TestSupport {

class FakeFileDialog : public Toolkit::FileDialogService
{
public:
    std::deque<std::optional<QString>> answers; ///< what the next runs return
    QList<Request> requests;

    std::optional<QString> getSaveFileName(const Request &request) override
    {
        requests << request;
        if (answers.empty())
            return std::nullopt;
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class FakeClipboard : public Toolkit::ClipboardService
{
public:
    QList<QImage> images;
    void setImage(const QImage &image) override { images << image; }
};

class FakeShell : public Toolkit::ShellService
{
public:
    QStringList opened;
    void open(const QString &path) override { opened << path; }
};

/// Recorders for every service, and a catalogue path of the test's choice.
struct FakeServices
{
    explicit FakeServices(const QString &catalogPath)
        : services{messages, fileDialog, clipboard, shell, catalogPath}
    {
    }

    RecordingMessages messages;
    FakeFileDialog fileDialog;
    FakeClipboard clipboard;
    FakeShell shell;
    Toolkit::Services services;
};

} // namespace TestSupport
