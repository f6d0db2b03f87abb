/*
 * Decides from a load result whether an X12 command may go on and what it exits with. checkLoad is
 * called right after the load and gives kGoOn, or an exit status after naming the problem on
 * standard error where the loader has not. A command that went on ends with loadExit, which gives
 * 1 when the file could not be read even though --force let it go on. forceOption supplies the
 * shared --force option.
 */
#include "cli/x12_input.h"

namespace edi::cli {

Arg forceOption() {
    return {"--force", "", ArgKind::Flag,
            "go on with a file that is not an X12 interchange (empty, no ISA at the start, no segment) and "
            "print what its load gives, as the desktop program does when the user continues"};
}

namespace {

// Open and read failures and whatever notFound reports count as unreadable; Empty, NoIsa and the
// other format statuses do not, so a forced run on them ends with 0.
bool unreadable(const x12::LoadResult& load) {
    using x12::LoadStatus;
    return load.notFound() || load.status == LoadStatus::OpenFailed || load.status == LoadStatus::ReadFailed;
}

void say(const std::string& command, const std::string& text) {
    std::fprintf(stderr, "edi-tool %s: %s\n", command.c_str(), text.c_str());
}

}  // namespace

int checkLoad(const std::string& command, const Args& args, const std::string& file, const x12::LoadResult& load) {
    using x12::LoadStatus;
    const bool force = args.has("--force");
    switch (load.status) {
        case LoadStatus::Ok:
            return kGoOn;
        case LoadStatus::Missing:
        case LoadStatus::NotRegular:
        case LoadStatus::OpenFailed:
        case LoadStatus::ReadFailed:
            // The loader's message named the fault; forced, the command prints what the load gives and ends with 1.
            return force ? kGoOn : kUnreadable;
        // Out of memory and too many segments stop the command even with --force.
        case LoadStatus::OutOfMemory:
            say(command, "not enough memory to load " + file);
            return kUnreadable;
        case LoadStatus::TooManySegments:
            return kUnreadable;  // nothing was loaded; the loader's message said why
        case LoadStatus::Empty:
            if (force) return kGoOn;
            say(command, file + " is empty: not an X12 file (--force goes on)");
            return kUnreadable;
        case LoadStatus::NoIsa:
            if (force) return kGoOn;
            say(command, "no ISA segment at the start of " + file + " (--force goes on)");
            return kUnreadable;
        case LoadStatus::NoTerminator:
            if (force) return kGoOn;
            say(command, "the segment terminator of " + file + " never occurs: no segment (--force goes on)");
            return kUnreadable;
        case LoadStatus::ShortIsa:
            if (force) return kGoOn;
            say(command, file + " ends within its ISA header (--force goes on)");
            return kUnreadable;
    }
    // Reached only for a status value outside the cases above, which then goes on.
    return kGoOn;
}

int loadExit(const x12::LoadResult& load) {
    return unreadable(load) ? kUnreadable : kOk;
}

}  // namespace edi::cli
