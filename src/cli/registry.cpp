/*
 * Holds the command list that each CommandRegistrar fills during static initialisation, finds a
 * command by its exact name, and prints the shared failed-write message.
 */
#include <cstring>

#include "cli/commands.h"

namespace edi::cli {

namespace {
// The list is built on first use, so registrars that are static objects in other files can append
// to it before main runs.
std::vector<Command>& registry() {
    static std::vector<Command> commands;
    return commands;
}
}  // namespace

CommandRegistrar::CommandRegistrar(std::initializer_list<Command> commands) {
    for (const auto& c : commands) registry().push_back(c);
}

const std::vector<Command>& allCommands() {
    return registry();
}

int cannotWrite(const char* command, const std::string& path, int error) {
    std::fprintf(stderr, "edi-tool %s: cannot write %s: %s\n", command, path.c_str(),
                 error > 0 ? std::strerror(error) : "write error");
    return kUnreadable;
}

const Command* findCommand(const std::string& name) {
    for (const auto& c : registry())
        if (name == c.name) return &c;
    return nullptr;
}

}  // namespace edi::cli
