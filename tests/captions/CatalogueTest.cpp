/*
 * Tests the caption catalogue. A Captions::Designed window takes its captions from a profile file
 * while it is built and writes them back when it is destroyed. Each window uses a section named
 * after it, and an error is reported through the message service when the write fails.
 * SampleDesign builds the widgets, SampleForm wraps them, and each test constructs and destroys
 * forms against a catalogue in a temporary folder. Separate tests cover isKindOf and how the
 * catalogue path is derived from the executable.
 */
#include "captions/Catalogue.h"
#include "captions/TLForm.h"

#include "tests/common/FakeServices.h"
#include "tests/common/TempDir.h"
#include "toolkit/Controls.h"
#include "toolkit/XiButton.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/mount.h>
#include <unistd.h>
#include <memory>

using TestSupport::TempDir;

namespace {

// A window with one component of each kind, a label inside a panel and a
// group box, created in this order.
struct SampleDesign
{
    // The order of creation here is the order the first-run test expects in the file. Edit1,
    // Panel1 and GroupBox1 are created too, but that test expects none of them in the file.
    explicit SampleDesign(QWidget &window)
    {
        window.setWindowTitle("Sample Window");
        label = make<Toolkit::Label>(window, "Label1", "Name:");
        push = make<Toolkit::PushButton>(window, "okButton", "&OK");
        check = make<Toolkit::CheckBox>(window, "CheckBox1", "Remember");
        radio = make<Toolkit::RadioButton>(window, "RadioButton1", "Large");
        bitmap = make<Toolkit::BitmapButton>(window, "BitBtn1", "&Close");
        gradient = make<Toolkit::XiButton>(window, "saveButton", "&Save");
        edit = make<Toolkit::Edit>(window, "Edit1", "typed text");
        panel = make<Toolkit::Panel>(window, "Panel1");
        inner = make<Toolkit::Label>(*panel, "Label2", "Inside:");
        group = make<Toolkit::GroupBox>(window, "GroupBox1", "Group");
    }

    // Giving the widget a parent lets the window own and delete it. Setting the text through the
    // "text" property lets one helper serve every type, and a null text leaves the widget's
    // default.
    template <class T>
    static T *make(QWidget &parent, const char *name, const char *text = nullptr)
    {
        auto *widget = new T(&parent);
        widget->setObjectName(name);
        if (text)
            widget->setProperty("text", QString::fromUtf8(text));
        return widget;
    }

    Toolkit::Label *label;
    Toolkit::PushButton *push;
    Toolkit::CheckBox *check;
    Toolkit::RadioButton *radio;
    Toolkit::BitmapButton *bitmap;
    Toolkit::XiButton *gradient;
    Toolkit::Edit *edit;
    Toolkit::Panel *panel;
    Toolkit::Label *inner;
    Toolkit::GroupBox *group;
};

// Built the normal way: the derived window's constructor body sees the
// captions already applied.
class SampleForm : public Captions::Designed<SampleDesign>
{
public:
    // The initializer runs after the Designed base is built. labelAtConstruction therefore records
    // the label as the catalogue left it, which proves the captions are applied before the derived
    // constructor body.
    explicit SampleForm(Toolkit::Services &services, const QString &name = "SampleForm")
        : Designed(name, services)
        , labelAtConstruction(m_ui.label->text())
    {
    }
    SampleDesign &ui() { return m_ui; }
    const QString labelAtConstruction;
};

// Turns the raw bytes into a string, so file contents can be compared exactly.
std::string fileText(const std::string &fileName)
{
    const std::vector<unsigned char> bytes = TestSupport::readFileBytes(fileName);
    return {bytes.begin(), bytes.end()};
}

class CatalogueTest : public testing::Test
{
protected:
    TempDir dir;
    // dir is declared before fakes and so is built first, which means the catalogue path is taken
    // from a folder that already exists.
    Toolkit::NullServices fakes{QString::fromStdString(dir.file("sample.INI"))};
    Toolkit::NullMessages &messages = fakes.messages;
    Toolkit::Services &services = fakes.services;
};

} // namespace

// Building and destroying at once triggers the write, which happens on destruction. The window
// caption comes first, then each qualifying component in creation order, including Label2 inside
// the panel.
TEST_F(CatalogueTest, FirstRunWritesExactlyTheQualifyingCaptionsInCreationOrder)
{
    std::make_unique<SampleForm>(services).reset();
    EXPECT_EQ(fileText(dir.file("sample.INI")),
              "[SampleForm]\n"
              "Caption=Sample Window\n"
              "Label1=Name:\n"
              "okButton=&OK\n"
              "CheckBox1=Remember\n"
              "RadioButton1=Large\n"
              "BitBtn1=&Close\n"
              "saveButton=&Save\n"
              "Label2=Inside:\n");
    EXPECT_TRUE(messages.errors.isEmpty());
}

// okButton's empty value is applied as empty text, not treated as missing. Edit1's entry is
// ignored and the unknown key "Gone" is kept. Components the file lacks keep their design text and
// are appended after the existing lines when the form closes.
TEST_F(CatalogueTest, EditedValuesApplyAtTheNextConstructionAndSurviveTheClose)
{
    TestSupport::writeFileBytes(dir.file("sample.INI"), [] {
        const std::string text = "[SampleForm]\nCaption=Fenêtre\nLabel1=Nom :\nokButton=\n"
                                 "saveButton=&Enregistrer\nEdit1=never read\nGone=kept\n";
        return std::vector<unsigned char>(text.begin(), text.end());
    }());
    {
        SampleForm form(services);
        EXPECT_EQ(form.windowTitle(), "Fenêtre");
        EXPECT_EQ(form.labelAtConstruction, "Nom :");
        EXPECT_EQ(form.ui().push->text(), "");
        EXPECT_EQ(form.ui().gradient->text(), "&Enregistrer");
        EXPECT_EQ(form.ui().edit->text(), "typed text");
        EXPECT_EQ(form.ui().check->text(), "Remember");

        // "&" keeps its meaning: Alt+E clicks the renamed button.
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // The spy must exist before the key press, or it would miss the click.
        QSignalSpy clicked(form.ui().gradient, &QPushButton::clicked);
        QTest::keyClick(&form, Qt::Key_E, Qt::AltModifier);
        // A mnemonic animates the click, which ends a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&clicked] { return clicked.count() == 1; }));
    }
    EXPECT_EQ(fileText(dir.file("sample.INI")),
              "[SampleForm]\nCaption=Fenêtre\nLabel1=Nom :\nokButton=\n"
              "saveButton=&Enregistrer\nEdit1=never read\nGone=kept\n"
              "CheckBox1=Remember\nRadioButton1=Large\nBitBtn1=&Close\nLabel2=Inside:\n");
}

// Both forms use the same file but keep separate sections, so identical component names don't
// collide.
TEST_F(CatalogueTest, WindowsWithTheSameComponentNamesKeepTheirOwnSections)
{
    {
        SampleForm first(services, "FirstForm");
        SampleForm second(services, "SecondForm");
        first.ui().label->setText("first label");
        second.ui().label->setText("second label");
    } // destroyed in reverse order: SecondForm is written first
    const std::string text = fileText(dir.file("sample.INI"));
    // Position 0 means the SecondForm section starts the file.
    EXPECT_EQ(text.find("[SecondForm]"), 0u);
    SampleForm first(services, "FirstForm");
    SampleForm second(services, "SecondForm");
    EXPECT_EQ(first.ui().label->text(), "first label");
    EXPECT_EQ(second.ui().label->text(), "second label");
}

TEST_F(CatalogueTest, FailedWriteIsShownAndDestructionCompletes)
{
    // "plain" is a regular file, so "plain/sample.INI" cannot be created and the write on
    // destruction must fail.
    TestSupport::writeFileBytes(dir.file("plain"), {'x'});
    services.catalogPath = QString::fromStdString(dir.file("plain/sample.INI"));
    QPointer<QWidget> child;
    {
        SampleForm form(services);
        child = form.ui().inner;
    }
    // A null pointer shows the destructor still deleted the children after the failed write.
    EXPECT_TRUE(child.isNull());
    EXPECT_EQ(messages.errors,
              QStringList("Unable to write to " + services.catalogPath + "."));
}

TEST_F(CatalogueTest, AnUnchangedReadOnlyCatalogueIsNotWrittenAndSaysNothing)
{
    // A folder no one may write to, root included: a read-only file system.
    const std::string folder = dir.file("ro");
    std::filesystem::create_directory(folder);
    // Root can write despite permissions, so as root a tmpfs is mounted and later remounted
    // read-only. Otherwise removing write permission from the folder is enough.
    const bool mounted = geteuid() == 0
                         && mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
    if (!mounted && geteuid() == 0)
        GTEST_SKIP() << "cannot mount a read-only file system here";
    services.catalogPath = QString::fromStdString(folder + "/sample.INI");
    std::make_unique<SampleForm>(services).reset(); // the first run writes it
    const std::string written = fileText(folder + "/sample.INI");
    if (mounted)
        mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr);
    else
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read
                                                 | std::filesystem::perms::owner_exec);
    // Nothing differs from the file, so no write is tried and no error appears.
    std::make_unique<SampleForm>(services).reset();
    EXPECT_TRUE(messages.errors.isEmpty());
    {
        // Changing a caption forces a write, which must fail with one error and leave the file
        // byte for byte as written.
        SampleForm form(services);
        form.ui().label->setText("Changed:");
    }
    EXPECT_EQ(messages.errors, QStringList("Unable to write to " + services.catalogPath + "."));
    EXPECT_EQ(fileText(folder + "/sample.INI"), written);
    // Restores write access so TempDir can remove the folder.
    if (mounted)
        umount2(folder.c_str(), MNT_DETACH);
    else
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}

TEST(IsKindOfTest, WalksTheAncestryFromTheClassItself)
{
    Toolkit::BitmapButton bitmap;
    Toolkit::CheckBox check;
    Toolkit::Edit edit;
    Toolkit::Panel panel;
    struct Case { const QObject *component; const char *name; bool kind; };
    // Names match whole and in exact case along the class's ancestry: "tbuttoncontrol" and the
    // prefix "TButtonC" fail. A CheckBox counts as a TButtonControl but not as a TButton.
    const Case cases[] = {
        {&bitmap, "TBitBtn", true}, {&bitmap, "TButton", true}, {&bitmap, "TButtonControl", true},
        {&bitmap, "TObject", true}, {&bitmap, "tbuttoncontrol", false}, {&bitmap, "TButtonC", false},
        {&check, "TButtonControl", true}, {&check, "TButton", false},
        {&edit, "TButtonControl", false}, {&edit, "TCustomEdit", true},
        {&panel, "TCustomLabel", false}, {&panel, "TPanel", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Captions::isKindOf(c.component, c.name), c.kind);
    }
    QLabel plain;
    // A plain QLabel matches its own class name but carries no catalogue caption.
    EXPECT_TRUE(Captions::isKindOf(&plain, "QLabel"));
    EXPECT_FALSE(Captions::hasCatalogueCaption(&plain));
}

TEST(CataloguePathTest, ExtensionIsReplacedOrAdded)
{
    struct Case { const char *executable; const char *catalogue; };
    // Only the file name's last extension is replaced, so the dot in "orvane.d" is ignored. A name
    // that starts with a dot counts as having no extension and gets ".INI" appended.
    const Case cases[] = {
        {"/usr/bin/orvane-qr", "/usr/bin/orvane-qr.INI"},
        {"/opt/orvane/Orvane.exe", "/opt/orvane/Orvane.INI"},
        {"/opt/orvane.d/tool.v2.bin", "/opt/orvane.d/tool.v2.INI"},
        {"/opt/.hidden", "/opt/.hidden.INI"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Captions::catalogPathFor(c.executable), c.catalogue);
    // The test executable "captions_tests" has no extension.
    EXPECT_EQ(Captions::defaultCatalogPath(),
              QCoreApplication::applicationDirPath() + "/captions_tests.INI");
}
