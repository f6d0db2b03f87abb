#pragma once
// What edi-tool does with a file that is not what it should be: a readable file without an X12 interchange (empty,
// no ISA at the start, no segment, a cut-off header) is named on standard error and ends the command with exit
// status 1, unless --force asks to go on as the desktop program's "continue" does; a file that cannot be read ends
// it too (the loader has said why).
#include <string>

#include "cli/commands.h"
#include "x12/reader.h"

namespace edi::cli {

// The option that makes a command go on with a file that is not X12 (a function: command tables of other files
// copy it while statics are built).
Arg forceOption();

// The value of checkLoad that lets the command go on.
inline constexpr int kGoOn = -1;

// kGoOn when `load` of `file` gave an interchange (or --force was given for a readable text), else the exit status
// after the message.
int checkLoad(const std::string& command, const Args& args, const std::string& file, const x12::LoadResult& load);

// The exit status of a command that went on: 1 when the file could not be read (--force on an unreadable file).
int loadExit(const x12::LoadResult& load);

}  // namespace edi::cli
