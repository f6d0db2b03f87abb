#pragma once
// The subcommands of edi-tool.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/platform.h"

namespace edi::cli {

// Exit codes.
inline constexpr int kOk = 0;
inline constexpr int kUnreadable = 1;
inline constexpr int kBadArguments = 2;

// One subcommand: its name, a one-line summary, its help text and its body.
struct Command {
    const char* name;
    const char* summary;
    const char* help;
    int (*run)(Platform& port, const std::vector<std::string>& args, std::FILE* out);
};

// The subcommand named `name`; nullptr when there is none.
const Command* findCommand(const std::string& name);

// All subcommands, in the order they were registered.
const std::vector<Command>& allCommands();

// Registers subcommands at start-up: each subsystem's command file holds one static registrar.
struct CommandRegistrar {
    explicit CommandRegistrar(std::initializer_list<Command> commands);
};

// Reports an output that could not be written ("edi-tool COMMAND: cannot write PATH: <reason>") and returns the exit
// status of a failed write.
int cannotWrite(const char* command, const std::string& path, int error);

// A field as edi-tool prints it: backslash, CR, LF and tab written as \\, \r, \n, \t; other bytes unchanged.
std::string escapeField(std::string_view text);

}  // namespace edi::cli
