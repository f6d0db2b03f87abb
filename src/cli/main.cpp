// edi-tool: the command-line companion. It prints what the screens compute so the system can be scripted,
// batch-run without a display and checked end to end.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "base/console_platform.h"
#include "base/fileio.h"
#include "cli/commands.h"

namespace {

// The general usage text: one line per command with the first sentence of its help.
std::string usage() {
    std::string text = "Usage: edi-tool COMMAND [OPTIONS] FILE ...\n\nCommands:\n";
    for (const auto& c : edi::cli::allCommands()) {
        std::string name = c.name;  // names are padded to one column
        name.resize(std::max<std::size_t>(name.size(), 9), ' ');
        text += "  " + name + " " + c.summary + "\n";
    }
    text += "\nRun 'edi-tool COMMAND --help' for the options of a command.\n";
    text += "Exit status: 0 success, 1 the file cannot be read or the output cannot be written, 2 bad arguments.\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fputs(usage().c_str(), stderr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    edi::ConsolePlatform port;
    std::string command = args[0];
    args.erase(args.begin());
    const edi::cli::Command* cmd = edi::cli::findCommand(command);
    if (!cmd) {
        std::fprintf(stderr, "edi-tool: unknown command '%s'\n\n%s", command.c_str(), usage().c_str());
        return 2;
    }
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(edi::cli::helpText(*cmd).c_str(), stdout);
            return 0;
        }
    }
    edi::cli::Args parsed;
    std::string error;
    if (!edi::cli::parseArgs(*cmd, args, parsed, error)) return edi::cli::badArguments(cmd->name, error);
    // A report never replaces the file it is made from, nor a folder, device, pipe or hard-linked file.
    if (parsed.has("--out")) {
        std::vector<std::string> inputs;
        for (const auto& arg : cmd->positionals)
            if (arg.kind == edi::cli::ArgKind::Text && !arg.many && parsed.has(arg.name))
                inputs.push_back(parsed.text(arg.name));
        if (std::string problem = edi::writeDestinationProblem(parsed.text("--out"), inputs); !problem.empty()) {
            std::fprintf(stderr, "edi-tool %s: %s\n", cmd->name.c_str(), problem.c_str());
            return edi::cli::kUnreadable;
        }
    }
    edi::removeTemporariesOnSignals();
    int status = edi::cli::kOk;
    // No exception leaves the program: memory that runs out in a command is a failed run with a message, not an abort.
    try {
        status = cmd->run(port, parsed, stdout);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "edi-tool %s: not enough memory\n", cmd->name.c_str());
        return edi::cli::kUnreadable;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "edi-tool %s: %s\n", cmd->name.c_str(), e.what());
        return edi::cli::kUnreadable;
    }
    // What the stream still holds is written now; output that never arrived must not pass for success.
    errno = 0;
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && status == edi::cli::kOk)
        status = edi::cli::cannotWrite(cmd->name, "standard output", errno);
    return status;
}
