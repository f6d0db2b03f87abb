#pragma once
// The subcommands of edi-tool. Each command declares its arguments and options as data (a Command); the parser
// reads the command line against that declaration, checks every value (numbers in range, one of the allowed
// values, options that exclude each other) and writes the help text from it, so the help cannot drift from what
// the command accepts. Each subsystem's command file registers its commands with one static registrar.
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"

namespace edi::cli {

// Exit codes.
inline constexpr int kOk = 0;
inline constexpr int kUnreadable = 1;
inline constexpr int kBadArguments = 2;

// The largest number an argument may take unless it declares a smaller bound (item and row numbers of a store
// fit far below it).
inline constexpr long long kMaxNumber = 2147483647;

// What an argument or option takes.
enum class ArgKind {
    Flag,    // an option without a value
    Number,  // a whole number from `min` to `max`
    Choice,  // one of the numbers in `choices`
    Word,    // one of the texts in `words`
    Text,    // any text (a path, a name)
};

// One declared argument: a positional ("FILE", "ITEM", "NAME") or an option ("--mode").
struct Arg {
    std::string name;   // "FILE" or "--mode"
    std::string value;  // the value's name in the usage line ("MODE", "PATH"); unused for positionals and flags
    ArgKind kind = ArgKind::Text;
    std::string help;
    std::vector<long long> choices = {};  // Choice
    std::vector<std::string> words = {};  // Word
    long long min = 1, max = kMaxNumber;  // Number
    std::string fallback = {};            // the value when the option is absent ("" = none)
    bool optional = false;                // positionals: may be left out
    bool many = false;                    // the last positional: takes every remaining argument
};

// The arguments of one run, as the parser checked them.
class Args {
  public:
    // True when the option or positional was given (options with a fallback count as given only when typed).
    bool has(std::string_view name) const { return given_.count(std::string(name)) > 0; }
    // The text of an option or positional (its fallback when absent; "" when it has none).
    const std::string& text(std::string_view name) const;
    // The number of a Number or Choice option or positional (its fallback when absent; 0 when it has none).
    long long number(std::string_view name) const;
    // Every value of the "many" positional.
    const std::vector<std::string>& rest() const { return rest_; }

    // Filled by the parser.
    void set(const std::string& name, std::string value, bool typed);
    void addRest(std::string value) { rest_.push_back(std::move(value)); }

  private:
    std::map<std::string, std::string, std::less<>> values_;
    std::map<std::string, bool, std::less<>> given_;
    std::vector<std::string> rest_;
};

// One subcommand: its name, a one-line summary, a description, its arguments and options, options that exclude
// each other, and its body.
struct Command {
    std::string name;
    std::string summary;
    std::string description;
    std::vector<Arg> positionals;
    std::vector<Arg> options;
    std::vector<std::vector<std::string>> exclusive = {};  // groups of options of which at most one may be given
    int (*run)(Platform& port, const Args& args, std::FILE* out) = nullptr;
    std::vector<std::string> otherUsages = {};  // further usage lines ("edi-tool field --list")
};

// The subcommand named `name`; nullptr when there is none.
const Command* findCommand(const std::string& name);

// All subcommands, in the order they were registered.
const std::vector<Command>& allCommands();

// Registers subcommands at start-up: each subsystem's command file holds one static registrar.
struct CommandRegistrar {
    explicit CommandRegistrar(std::initializer_list<Command> commands);
};

// The help text of a command, written from its declaration.
std::string helpText(const Command& command);

// Reads `argv` (the words after the command's name) against the command's declaration. False, with the message in
// `error`, when they do not fit it.
bool parseArgs(const Command& command, const std::vector<std::string>& argv, Args& args, std::string& error);

// Reports arguments that do not fit ("edi-tool COMMAND: message (see 'edi-tool COMMAND --help')") and returns the
// exit status of bad arguments.
int badArguments(const std::string& command, const std::string& message);

// Reports an output that could not be written ("edi-tool COMMAND: cannot write PATH: <reason>") and returns the exit
// status of a failed write.
int cannotWrite(const std::string& command, const std::string& path, int error);

// A field as edi-tool prints it: backslash, CR, LF and tab written as \\, \r, \n, \t; other bytes unchanged.
std::string escapeField(std::string_view text);

}  // namespace edi::cli
