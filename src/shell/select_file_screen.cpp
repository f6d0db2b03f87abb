/*
 * Routes the three buttons of "Select File to Load" to the SelectFileModel, and runs the screen
 * through the port to return the model's chosen path.
 */
#include "shell/select_file_screen.h"

namespace edi {

SelectFileScreen::SelectFileScreen(Platform& port, std::string_view productCode, std::string currentFile,
                                   std::string folder)
    : model_(port, productCode, std::move(currentFile), std::move(folder)) {}

ScreenAction SelectFileScreen::press(int button, Platform&) {
    switch (button) {
        case Select:
            model_.selectCurrent();
            break;
        case LocateNewFile:
            model_.locateNewFile();
            break;
        case Cancel:
            model_.cancel();
            break;
        default:
            // Unknown button ids leave the screen open without touching the model.
            return ScreenAction::Stay;
    }
    // The screen closes only when the model reports itself closed after the action, so a button
    // can leave it open.
    return model_.closed() ? ScreenAction::Close : ScreenAction::Stay;
}

std::string selectFileToLoad(Platform& port, std::string_view productCode, const std::string& currentFile,
                             const std::string& folder) {
    SelectFileScreen screen(port, productCode, currentFile, folder);
    // The result is read after runScreen, from the screen's own model.
    port.runScreen(screen);
    return screen.result();
}

}  // namespace edi
