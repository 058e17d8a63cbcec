#pragma once

#include "app/TBarCodeForm.h"
#include "tests/common/FakeServices.h"
#include "tests/common/TempDir.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace TestSupport {

/// A test of the main window, run in a working folder of its own (where the
/// settings file and the help page are looked up) with recorders for every
/// service and a catalogue in that folder.
class MainWindowTest : public testing::Test
{
protected:
    MainWindowTest()
        : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir.path());
    }
    ~MainWindowTest() override
    {
        form.reset();
        std::filesystem::current_path(m_previous);
    }

    App::TBarCodeForm &open()
    {
        form = std::make_unique<App::TBarCodeForm>(fakes.services);
        return *form;
    }
    template <class T = QWidget>
    T *component(const char *name) { return form->findChild<T *>(QString::fromLatin1(name)); }

    TempDir dir;
    Toolkit::NullServices fakes{QString::fromStdString(dir.file("orvane-qr.INI"))};
    std::unique_ptr<App::TBarCodeForm> form;

private:
    std::filesystem::path m_previous;
};

} // namespace TestSupport
