// edi-tool: the command-line companion. It prints what the screens compute so the system can be scripted,
// batch-run without a display and checked end to end.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/console_platform.h"
#include "cli/commands.h"

namespace {

const char* kUsage =
    "Usage: edi-tool COMMAND [OPTIONS] FILE ...\n"
    "\n"
    "Commands:\n"
    "  store     print the segment store of an X12 file, one row per line\n"
    "  envelope  print an envelope value (set type, control number, guide, version, names)\n"
    "  index     print the item index over a numbering field\n"
    "  counts    print the counts of interchanges, sets and hierarchy levels\n"
    "\n"
    "Run 'edi-tool COMMAND --help' for the options of a command.\n"
    "Exit status: 0 success, 1 the file cannot be read, 2 bad arguments.\n";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    edi::ConsolePlatform port;
    std::string command = args[0];
    args.erase(args.begin());
    const edi::cli::Command* cmd = edi::cli::findCommand(command);
    if (!cmd) {
        std::fprintf(stderr, "edi-tool: unknown command '%s'\n\n%s", command.c_str(), kUsage);
        return 2;
    }
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(cmd->help, stdout);
            return 0;
        }
    }
    return cmd->run(port, args, stdout);
}
