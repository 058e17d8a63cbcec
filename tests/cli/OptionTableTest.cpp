// The option table against what is made from it and what is written of it:
// --help, the bash completion and the man page name the same options.

#include "cli/OptionTable.h"

#include "tests/cli/Maker.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

using TestSupport::readText;
using TestSupport::TempDir;

namespace {

std::set<std::string> tableNames()
{
    std::set<std::string> names;
    for (const Cli::OptionSpec &option : Cli::optionTable())
        names.insert(option.names.begin(), option.names.end());
    return names;
}

// What the completion offers for the words typed so far (the last one being
// completed), one a line, sorted.
std::set<std::string> completed(const std::vector<std::string> &words)
{
    // Completed in a folder that holds one picture; what is offered is
    // written beside it.
    TempDir dir;
    // The folder holds one empty a.png, so any file completion offers exactly that name, and the
    // log is written one level up so it is never offered itself.
    std::filesystem::create_directory(dir.file("work"));
    TestSupport::writeFileBytes(dir.file("work/a.png"), {});
    std::string script = "source ";
    script.append(TestSupport::quoted(ORVANE_QR_MAKE_COMPLETION));
    // COMP_WORDS starts with the program name, so COMP_CWORD equal to words.size() points at the
    // last word: for {"--level", ""} the array has three entries and COMP_CWORD is 2, the empty
    // word.
    script.append("; COMP_WORDS=(orvane-qr-make");
    for (const std::string &word : words)
        script.append(" ").append(TestSupport::quoted(word));
    script.append("); COMP_CWORD=").append(std::to_string(words.size()));
    // The completion function fills COMPREPLY, and printf writes one reply a line.
    script.append("; _orvane_qr_make; printf '%s\\n' \"${COMPREPLY[@]}\"");
    std::string command = std::string("cd ").append(TestSupport::quoted(dir.file("work")));
    command.append(" && bash -c ").append(TestSupport::quoted(script)).append(" > ../out.log 2>&1");
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::set<std::string> offered;
    std::istringstream lines(readText(dir.file("out.log")));
    // Blank lines are skipped, so a completion that offers nothing gives an empty set.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            offered.insert(line);
    return offered;
}

} // namespace

TEST(OptionTableTest, HelpListsEveryOptionWithItsValueAndChoices)
{
    const std::string help = Cli::helpText();
    // rfind with position 0 matches only at the start, so the help must begin with the usage line.
    EXPECT_EQ(help.rfind(std::string(Cli::Usage) + "\n", 0), 0u);
    for (const Cli::OptionSpec &option : Cli::optionTable()) {
        std::string head = std::string("\n  ").append(option.names.front());
        if (!option.value.empty())
            head.append(" ").append(option.value);
        // The trailing space keeps a name from matching a longer name that begins with it.
        const std::size_t at = help.find(head + " ");
        ASSERT_NE(at, std::string::npos) << head;
        // The option's own help line runs from after the leading newline to the next one, and
        // every choice must appear on that line.
        const std::string line = help.substr(at + 1, help.find('\n', at + 1) - at - 1);
        for (const std::string &choice : option.choices)
            EXPECT_NE(line.find(choice), std::string::npos) << line << ": " << choice;
    }
}

TEST(OptionTableTest, CompletionOffersEveryOptionAndEveryChoice)
{
    // A lone "-" must offer every spelling of every option, short and long alike.
    EXPECT_EQ(completed({"-"}), tableNames());
    for (const Cli::OptionSpec &option : Cli::optionTable()) {
        const std::string name(option.names.front());
        SCOPED_TRACE(name);
        // Options that take no value have nothing completed after them.
        if (option.value.empty())
            continue;
        const std::set<std::string> offered = completed({name, ""});
        switch (option.completion) {
        case Cli::Completion::Choices:
            EXPECT_EQ(offered, std::set<std::string>(option.choices.begin(), option.choices.end()));
            break;
        case Cli::Completion::Pictures:
            EXPECT_EQ(offered, (std::set<std::string>{"-", "a.png"}));
            break;
        case Cli::Completion::Files:
            EXPECT_EQ(offered, (std::set<std::string>{"a.png"}));
            break;
        case Cli::Completion::None:
            EXPECT_TRUE(offered.empty());
            break;
        }
    }
}

TEST(OptionTableTest, TheManPageNamesExactlyTheTablesOptionsAndChoices)
{
    const std::string page = readText(ORVANE_QR_MAKE_MAN_PAGE);
    // The section runs from ".SH OPTIONS" to the next ".SH " line; if there is none, npos makes
    // substr take the rest of the page.
    const std::size_t from = page.find("\n.SH OPTIONS\n");
    ASSERT_NE(from, std::string::npos);
    std::istringstream lines(page.substr(from + 1, page.find("\n.SH ", from + 1) - from));
    // Each entry: ".TP", a line naming the options, then what they do.
    std::set<std::string> named;
    std::map<std::string, std::string> entries;
    std::vector<std::string> current;
    // head is true only for the line right after ".TP", which names the entry's options; later
    // lines are appended to each of those options' entries.
    bool head = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == ".TP") {
            head = true;
            current.clear();
            continue;
        }
        if (!head) {
            for (const std::string &option : current)
                entries[option] += line + "\n";
            continue;
        }
        head = false;
        // Options are written \-o and \-\-name.
        for (std::size_t at = line.find("\\-"); at != std::string::npos;
             at = line.find("\\-", at + 2)) {
            // A long option is written with two escaped hyphens, so its letters start four
            // characters on, and a short one's start two on.
            const bool isLong = line.compare(at + 2, 2, "\\-") == 0;
            const std::size_t first = at + (isLong ? 4 : 2);
            // Letters, and a hyphen (\-) between them: --strict-version.
            const auto letter = [&line](std::size_t i) {
                return i < line.size() && line[i] >= 'a' && line[i] <= 'z';
            };
            std::size_t end = first;
            std::string name;
            // An escaped hyphen counts only after a letter and before another:
            // "\-\-strict\-version" yields "strict-version".
            while (letter(end) || (end > first && line.compare(end, 2, "\\-") == 0
                                   && letter(end + 2))) {
                name += letter(end) ? line[end] : '-';
                end += letter(end) ? 1 : 2;
            }
            // A short match is kept only when it is one letter long, so other escaped hyphens in
            // the line add nothing.
            if (isLong || name.size() == 1)
                current.push_back((isLong ? "--" : "-") + name);
            // Setting at to end - 2 makes the next search start at end; with no letters read it
            // moves on by two characters.
            at = end - 2;
        }
        named.insert(current.begin(), current.end());
    }
    EXPECT_EQ(named, tableNames());
    for (const Cli::OptionSpec &option : Cli::optionTable())
        for (const std::string &choice : option.choices)
            EXPECT_NE(entries[std::string(option.names.front())].find("\\fB" + choice + "\\fR"),
                      std::string::npos)
                << option.names.front() << ": " << choice;
}
