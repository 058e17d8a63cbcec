#pragma once

// Runs orvane-qr-make as a process of its own, as a script would.

#include "tests/common/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace TestSupport {

struct Outcome
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string quoted(const std::string &arg)
{
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string readText(const std::string &fileName)
{
    return readFileText(fileName);
}

// Runs the maker in `dir` with `args` and `input` on standard input, with
// `environment` (NAME=VALUE words for env(1)) added to its environment.
inline Outcome run(const TempDir &dir, const std::vector<std::string> &args,
                   const std::string &input = {}, const std::string &environment = {})
{
    TestSupport::writeFileBytes(dir.file(".in"), {input.begin(), input.end()});
    std::string command = "cd ";
    command.append(quoted(dir.path().string())).append(" && ");
    if (!environment.empty())
        command.append("env ").append(environment).append(" ");
    command.append(quoted(ORVANE_QR_MAKE));
    for (const std::string &arg : args)
        command.append(" ").append(quoted(arg));
    command += " < .in > .out 2> .err";
    const int status = std::system(command.c_str());
    Outcome outcome;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = readText(dir.file(".out"));
    outcome.err = readText(dir.file(".err"));
    for (const char *name : {".in", ".out", ".err"})
        std::filesystem::remove(dir.file(name));
    return outcome;
}

// Runs `script` with bash in `dir`, the maker's path in $MAKER, as a script
// would use it (pipes, FIFOs, process substitution); its standard output and
// error are collected.
inline Outcome runScript(const TempDir &dir, const std::string &script)
{
    const std::string command = "cd " + quoted(dir.path().string()) + " && MAKER="
                                + quoted(ORVANE_QR_MAKE) + " bash -c " + quoted(script)
                                + " > .out 2> .err";
    const int status = std::system(command.c_str());
    Outcome outcome;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = readText(dir.file(".out"));
    outcome.err = readText(dir.file(".err"));
    for (const char *name : {".out", ".err"})
        std::filesystem::remove(dir.file(name));
    return outcome;
}

} // namespace TestSupport
