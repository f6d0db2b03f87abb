#pragma once
// Fills the set-type registry with the screens of every feature. The desktop program and edi-tool call it at
// start-up; the shell's own entry points call it too, so a caller cannot forget it. Calling it again does nothing.
namespace edi::shell {

// Registers the screens of every transaction set type the system shows with a screen of its own.
void registerSetTypes();

}  // namespace edi::shell
