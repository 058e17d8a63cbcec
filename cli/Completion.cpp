/*
 * Builds a bash completion script from the option table. Each option that takes a value gets a
 * case branch on the previous word: its choices, picture files, or any file. The value options
 * without completion share one branch that offers nothing. Otherwise, when the current word starts
 * with "-", every option name is offered.
 */
#include "cli/Completion.h"

#include "cli/OptionTable.h"
#include "export/PictureFormat.h"

namespace Cli {

namespace {

// The case patterns of an option's names, indented as a branch of the case
// when `branch`: "        -o|--output)".
std::string patternOf(const OptionSpec &option, bool branch = true)
{
    std::string out = branch ? "        " : "";
    for (std::size_t i = 0; i < option.names.size(); ++i)
        out.append(i > 0 ? "|" : "").append(option.names[i]);
    // Without branch, the bare names are returned for joining into the shared branch of quiet
    // options.
    return branch ? out.append(")\n") : out;
}

// Words separated by blanks, in lines of at most 80 columns after `indent`.
std::string wrapped(const std::vector<std::string> &words, const std::string &indent)
{
    std::string out, line;
    for (const std::string &word : words) {
        // With an indent of 12, a line of 60 and a word of 10, 12 + 60 + 1 + 10 = 83 > 80, so the
        // word starts a new line.
        if (!line.empty() && indent.size() + line.size() + 1 + word.size() > 80) {
            out.append(line).append("\n").append(indent);
            line.clear();
        }
        line.append(line.empty() ? "" : " ").append(word);
    }
    return out.append(line);
}

std::string pictureBranch(const OptionSpec &option)
{
    std::string patterns;
    // One glob for each name of each format, joined with "|" into a single case pattern.
    for (const Export::PictureFormat *format : Export::formats())
        for (std::string_view name : format->names)
            patterns.append(patterns.empty() ? "" : "|").append("*.").append(name);
    // ${name,,} lowercases the candidate before it is matched. When nothing has been typed, "-" is
    // offered as well. compopt marks the replies as file names, and its error is hidden where
    // compopt is not available.
    return patternOf(option).append(
           "            # Folders, and files whose names a format goes by, in any case.\n"
           "            while IFS= read -r name; do\n"
           "                if [[ -d $name ]]; then\n"
           "                    COMPREPLY+=(\"$name\")\n"
           "                else\n"
           "                    case ${name,,} in\n"
           "                        ").append(patterns).append(") COMPREPLY+=(\"$name\") ;;\n"
           "                    esac\n"
           "                fi\n"
           "            done < <(compgen -f -- \"$cur\")\n"
           "            [[ -z $cur ]] && COMPREPLY+=(-)\n"
           "            compopt -o filenames 2>/dev/null\n"
           "            return ;;\n");
}

} // namespace

std::string completionScript()
{
    std::string branches, quiet;
    std::vector<std::string> names;
    for (const OptionSpec &option : optionTable()) {
        for (std::string_view name : option.names)
            names.emplace_back(name);
        // An option without a value never takes the next word, so only its names are listed.
        if (option.value.empty())
            continue;
        switch (option.completion) {
        case Completion::Choices: {
            branches.append(patternOf(option)).append("            COMPREPLY=($(compgen -W '");
            for (std::size_t i = 0; i < option.choices.size(); ++i)
                branches.append(i > 0 ? " " : "").append(option.choices[i]);
            branches.append("' -- \"$cur\"))\n            return ;;\n");
            break;
        }
        case Completion::Pictures:
            branches += pictureBranch(option);
            break;
        case Completion::Files:
            branches.append(patternOf(option))
                .append("            COMPREPLY=($(compgen -f -- \"$cur\"))\n"
                        "            return ;;\n");
            break;
        case Completion::None:
            // Grouped so that their values return with an empty COMPREPLY instead of falling
            // through to option names.
            quiet.append(quiet.empty() ? "" : "|").append(patternOf(option, false));
            break;
        }
    }
    if (!quiet.empty())
        branches.append("        ").append(quiet).append(")\n            return ;;\n");
    return std::string(
           "# bash completion for orvane-qr-make, made from its option table; it changes\n"
           "# no shell option.\n"
           "_orvane_qr_make()\n"
           "{\n"
           "    local cur prev name\n"
           "    cur=${COMP_WORDS[COMP_CWORD]}\n"
           "    prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    COMPREPLY=()\n"
           "    case $prev in\n")
        .append(branches)
        .append("    esac\n"
                "    if [[ $cur == -* ]]; then\n"
                "        COMPREPLY=($(compgen -W '")
        .append(wrapped(names, "            "))
        .append("' -- \"$cur\"))\n"
                "    fi\n"
                "}\n"
                "complete -F _orvane_qr_make orvane-qr-make\n");
}

} // namespace Cli
