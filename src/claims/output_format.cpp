#include "claims/output_format.h"

namespace edi::claims {

std::vector<std::string> FormatScreen::buttons() const {
    switch (kind_) {
        case 1:
            return {"Text", "HTML", "RTF", "PDF", "Cancel"};
        case 2:
            return {"CSV", "XML", "Cancel"};
        case 3:
            return {"Print", "Form Control", "Cancel"};
        default:
            return {"Cancel"};
    }
}

ScreenAction FormatScreen::press(std::size_t index, Platform&) {
    std::vector<std::string> b = buttons();
    if (index >= b.size() || b[index] == "Cancel") {
        result_.clear();
        return ScreenAction::Close;
    }
    if (kind_ == 3 && index == 1) {
        // The form control dialog is opened by the form printing over this dialog, which stays open.
        ++formControl_;
        return ScreenAction::Stay;
    }
    result_ = std::string(1, static_cast<char>('A' + index));
    return ScreenAction::Close;
}

std::string CTLD39417(Platform& port, int kind, const std::string& formName) {
    if (kind < 1 || kind > 3) return {};
    FormatScreen screen(kind, formName);
    port.runScreen(screen);
    return screen.result();
}

}  // namespace edi::claims
