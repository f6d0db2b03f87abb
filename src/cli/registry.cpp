#include "cli/commands.h"

namespace edi::cli {

namespace {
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

const Command* findCommand(const std::string& name) {
    for (const auto& c : registry())
        if (name == c.name) return &c;
    return nullptr;
}

}  // namespace edi::cli
