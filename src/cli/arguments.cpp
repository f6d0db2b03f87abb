// The command registry, the parser of declared arguments (CLI11 reads the words and checks the values) and the help
// text written from the declarations.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "cli/commands.h"

namespace edi::cli {

namespace {

// A function-local static lets registrars in other source files append during static
// initialization, whatever order those files are initialized in.
std::vector<Command>& registry() {
    static std::vector<Command> commands;
    return commands;
}

// A lasting empty string lets Args::text return a reference for names that have no value.
const std::string& none() {
    static const std::string empty;
    return empty;
}

// The separator goes only between items: {100, 101} with "|" gives "100|101", and an empty list
// gives "".
std::string joined(const std::vector<long long>& numbers, const char* separator) {
    std::string out;
    for (long long n : numbers) out += (out.empty() ? "" : separator) + std::to_string(n);
    return out;
}

std::string joined(const std::vector<std::string>& words, const char* separator) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : separator) + w;
    return out;
}

// How an option shows in the usage line: "--mode 100|101", "--item I", "--main".
std::string usageOf(const Arg& a) {
    // A Flag shows only its name. Choice and Word options list their allowed values, and other
    // kinds show their placeholder, as in "--out PATH".
    switch (a.kind) {
        case ArgKind::Flag:
            return a.name;
        case ArgKind::Choice:
            return a.name + " " + joined(a.choices, "|");
        case ArgKind::Word:
            return a.name + " " + joined(a.words, "|");
        default:
            return a.name + " " + a.value;
    }
}

// What the help says beside an option's own text: its allowed values and its default.
std::string valuesOf(const Arg& a) {
    std::string note;
    // The range is shown only when it differs from the default of 1 to kMaxNumber. A Number from 0
    // to 9 with fallback "5" gets " (from 0 to 9; default 5)".
    if (a.kind == ArgKind::Number && (a.min != 1 || a.max != kMaxNumber))
        note = "from " + std::to_string(a.min) + " to " + std::to_string(a.max);
    if (!a.fallback.empty()) note += (note.empty() ? "" : "; ") + std::string("default ") + a.fallback;
    return note.empty() ? "" : " (" + note + ")";
}

// Wraps `text` at 116 columns with `indent` blanks before every line but the first.
std::string wrapped(const std::string& text, std::size_t indent) {
    std::string out, line;
    std::size_t start = 0;
    while (start < text.size()) {
        // Words are split on single blanks only. Two blanks in a row give an empty word, which
        // keeps the extra blank in the output.
        std::size_t end = text.find(' ', start);
        std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A word starts a new line when the indent, the line so far, a blank and the word would
        // pass 116 columns. With indent 20, a 90-character line and a 6-character word the total
        // is 117, so the word wraps. A single word longer than the limit stays whole on a line of
        // its own.
        if (!line.empty() && indent + line.size() + 1 + word.size() > 116) {
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out + line;
}

}  // namespace

const std::string& Args::text(std::string_view name) const {
    auto it = values_.find(name);
    // Unknown or unset names give the shared empty string instead of throwing.
    return it == values_.end() ? none() : it->second;
}

long long Args::number(std::string_view name) const {
    const std::string& t = text(name);
    // An empty value reads as 0. Any other text goes to std::stoll, which throws when it holds no
    // number.
    return t.empty() ? 0 : std::stoll(t);
}

void Args::set(const std::string& name, std::string value, bool typed) {
    // typed records that the user gave the value rather than a fallback. A later untyped set of
    // the same name does not clear that mark.
    values_[name] = std::move(value);
    if (typed) given_[name] = true;
}

CommandRegistrar::CommandRegistrar(std::initializer_list<Command> commands) {
    // Commands are appended in registration order. A name registered twice appears twice, and
    // findCommand returns the first of them.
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

std::string helpText(const Command& c) {
    std::string usage = "Usage: edi-tool " + c.name;
    for (const Arg& p : c.positionals)
        usage += " " + std::string(p.optional ? "[" : "") + p.name + (p.many ? "..." : "") + (p.optional ? "]" : "");
    std::vector<std::string> grouped;
    // Each exclusive group becomes one bracket of alternatives, such as "[--837 | --835]". Names
    // with no declared option are skipped, and the names shown here get no bracket of their own
    // below.
    for (const auto& group : c.exclusive) {
        std::string part;
        for (const std::string& name : group) {
            auto it = std::find_if(c.options.begin(), c.options.end(), [&](const Arg& a) { return a.name == name; });
            if (it == c.options.end()) continue;
            part += (part.empty() ? "" : " | ") + usageOf(*it);
            grouped.push_back(name);
        }
        usage += " [" + part + "]";
    }
    for (const Arg& a : c.options)
        if (std::find(grouped.begin(), grouped.end(), a.name) == grouped.end()) usage += " [" + usageOf(a) + "]";
    std::string text = usage + "\n";
    for (const std::string& other : c.otherUsages) text += "       edi-tool " + other + "\n";
    text += "\n" + wrapped(c.description, 0) + "\n";
    // The label column is at least 10 wide. It grows to the longest name plus its placeholder plus
    // 4: "--out PATH" is 10 characters and makes it 14. Help text wraps at that same indent, so
    // continuation lines stay aligned.
    std::size_t width = 10;
    for (const Arg& p : c.positionals) width = std::max(width, p.name.size() + 4);
    for (const Arg& a : c.options)
        width = std::max(width, a.name.size() + (a.value.empty() ? 0 : a.value.size() + 1) + 4);
    // The Arguments section appears only when there are positionals. Options always appears,
    // because --help is always listed.
    if (!c.positionals.empty()) {
        text += "\nArguments:\n";
        for (const Arg& p : c.positionals) {
            std::string head = "  " + p.name;
            head.resize(width, ' ');
            text += head + wrapped(p.help + valuesOf(p), width) + "\n";
        }
    }
    text += "\nOptions:\n";
    for (const Arg& a : c.options) {
        std::string head = "  " + a.name + (a.kind == ArgKind::Flag ? "" : " " + a.value);
        head.resize(width, ' ');
        text += head + wrapped(a.help + valuesOf(a), width) + "\n";
    }
    std::string head = "  --help";
    head.resize(width, ' ');
    text += head + "print this help and exit\n";
    return text;
}

bool parseArgs(const Command& c, const std::vector<std::string>& argv, Args& args, std::string& error) {
    CLI::App app{c.description, "edi-tool " + c.name};
    app.set_help_flag();  // --help is answered before parsing, from the declaration
    // Unknown options or extra words make parse throw, and that is reported as an error.
    app.allow_extras(false);
    std::map<std::string, std::string> values;
    std::map<std::string, std::vector<std::string>> lists;
    std::map<std::string, CLI::Option*> options;
    for (const Arg& a : c.options) {
        CLI::Option* o = nullptr;
        if (a.kind == ArgKind::Flag) {
            o = app.add_flag(a.name);
        } else {
            // CLI11 keeps a reference to values[a.name] and writes into it during parse. std::map
            // keeps element addresses stable across later inserts, so the reference stays valid.
            o = app.add_option(a.name, values[a.name]);
            switch (a.kind) {
                case ArgKind::Number:
                    // CLI::Range is inclusive at both ends.
                    o->check(CLI::Range(a.min, a.max));
                    o->type_name("INTEGER");
                    break;
                case ArgKind::Choice: {
                    std::vector<std::string> allowed;
                    // Choice values are compared as their decimal text, so "0100" does not match
                    // 100.
                    for (long long n : a.choices) allowed.push_back(std::to_string(n));
                    o->check(CLI::IsMember(allowed));
                    break;
                }
                case ArgKind::Word:
                    o->check(CLI::IsMember(a.words));
                    break;
                default:
                    break;
            }
        }
        options[a.name] = o;
    }
    // Each pair in a group excludes the other in both directions, so giving any two of them fails
    // the parse.
    for (const auto& group : c.exclusive)
        for (const std::string& x : group)
            for (const std::string& y : group)
                if (x != y && options.count(x) && options.count(y)) options[x]->excludes(options[y]);
    for (const Arg& p : c.positionals) {
        CLI::Option* o = p.many ? app.add_option(p.name, lists[p.name]) : app.add_option(p.name, values[p.name]);
        o->required(!p.optional);
        if (p.kind == ArgKind::Number) o->check(CLI::Range(p.min, p.max));
        if (p.kind == ArgKind::Choice) {
            std::vector<std::string> allowed;
            for (long long n : p.choices) allowed.push_back(std::to_string(n));
            o->check(CLI::IsMember(allowed));
        }
        if (p.kind == ArgKind::Word) o->check(CLI::IsMember(p.words));
        options[p.name] = o;
    }
    try {
        // CLI11's vector form of parse expects the words in reverse order, so argv is reversed
        // first.
        std::vector<std::string> words(argv.rbegin(), argv.rend());
        app.parse(words);
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    for (const Arg& a : c.options) {
        // count() tells whether the user gave the option; only then is its parsed value stored as
        // typed.
        const bool typed = options[a.name]->count() > 0;
        if (a.kind == ArgKind::Flag) {
            if (typed) args.set(a.name, "1", true);
        } else if (typed) {
            args.set(a.name, values[a.name], true);
        } else if (!a.fallback.empty()) {
            // An option that was not given but has a fallback gets the fallback, marked untyped.
            // Untyped flags, and options without a fallback, stay absent, so text returns "".
            args.set(a.name, a.fallback, false);
        }
    }
    for (const Arg& p : c.positionals) {
        if (options[p.name]->count() == 0) continue;
        if (p.many) {
            // The values of a many-valued positional go to the rest list. The name itself is set
            // empty but typed, so its presence can still be tested.
            for (std::string& v : lists[p.name]) args.addRest(std::move(v));
            args.set(p.name, "", true);
        } else {
            args.set(p.name, values[p.name], true);
        }
    }
    return true;
}

int badArguments(const std::string& command, const std::string& message) {
    std::fprintf(stderr, "edi-tool %s: %s (see 'edi-tool %s --help')\n", command.c_str(), message.c_str(),
                 command.c_str());
    // Returns kBadArguments after a one-line message that points at the command's help.
    return kBadArguments;
}

int cannotWrite(const std::string& command, const std::string& path, int error) {
    // A positive error is taken as an errno value and described with strerror; zero or a negative
    // value gives the generic "write error".
    std::fprintf(stderr, "edi-tool %s: cannot write %s: %s\n", command.c_str(), path.c_str(),
                 error > 0 ? std::strerror(error) : "write error");
    return kUnreadable;
}

}  // namespace edi::cli
