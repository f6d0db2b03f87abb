#pragma once
// The viewer run: the chain of screens that opens a file ("View X12 File" and the recent lists): the opening tests,
// the merge question, the interchange and set choices, then the screen registered for the chosen set's type.
#include <string>

#include "base/platform.h"
#include "x12/set_screens.h"

namespace edi::shell {

// CTLD39400: the viewer run on `file` (the file dialog when it is empty or missing). Returns the message of a
// refused file, else "".
std::string runViewer(Platform& port, const std::string& productCode, const std::string& startFolder,
                      const std::string& file, int mode = 1, const std::string& settingsFile = "vx.ini");

// The file the program was started with, read, checked and loaded on another thread while the windows are made,
// so that its listing is on screen sooner. Only a file whose opening tests show and ask nothing is loaded ahead
// (any message, question or failure drops the work, and the viewer then opens the file as always, with its
// messages); the viewer's next run takes the store when it opens the same path, unchanged since. One at a time: a
// new start drops the one before.
void preloadForViewing(const std::string& file);
// Waits until the preload's thread has finished (the store stays for the viewer).
void waitForPreload();
// Drops a preloaded file that was not taken (the viewer was not run on it); waits for its thread.
void dropPreloaded();

// Opens the screen registered for the context's set type; types without one open the segment data view.
std::string openSetScreen(Platform& port, x12::ViewerContext& context);

}  // namespace edi::shell
