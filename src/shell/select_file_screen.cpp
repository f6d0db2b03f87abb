#include "shell/select_file_screen.h"

namespace edi {

SelectFileScreen::SelectFileScreen(Platform& port, std::string_view productCode, std::string currentFile,
                                   std::string folder)
    : model_(port, productCode, std::move(currentFile), std::move(folder)) {}

ScreenAction SelectFileScreen::press(std::size_t index, Platform&) {
    switch (index) {
        case 0:
            model_.selectCurrent();
            break;
        case 1:
            model_.locateNewFile();
            break;
        case 2:
            model_.cancel();
            break;
        default:
            return ScreenAction::Stay;
    }
    return model_.closed() ? ScreenAction::Close : ScreenAction::Stay;
}

std::string X12SELECTMRU(Platform& port, std::string_view productCode, const std::string& currentFile,
                         const std::string& folder) {
    SelectFileScreen screen(port, productCode, currentFile, folder);
    port.runScreen(screen);
    return screen.result();
}

}  // namespace edi
