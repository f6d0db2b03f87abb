/*
 * Runs the "Select Format" dialog as a screen model. buttons offers the choices for the dialog's
 * kind, and press either stores the chosen letter or counts "Form Control" requests. selectFormat
 * builds the screen, hands it to the platform to run, and reads the letter back once runScreen
 * returns.
 */
#include "claims/output_format.h"

namespace edi::claims {

std::vector<ScreenButton> FormatScreen::buttons() const {
    switch (kind_) {
        case 1:
            return {{FormatA, "Text"}, {FormatB, "HTML"}, {FormatC, "RTF"}, {FormatD, "PDF"}, {Cancel, "Cancel"}};
        case 2:
            return {{FormatA, "CSV"}, {FormatB, "XML"}, {Cancel, "Cancel"}};
        case 3:
            return {{FormatA, "Print"}, {FormControl, "Form Control"}, {Cancel, "Cancel"}};
        default:
            return {{Cancel, "Cancel"}};
    }
}

ScreenAction FormatScreen::press(int button, Platform&) {
    switch (button) {
        case FormatA:
        case FormatB:
        case FormatC:
        case FormatD:
            // The letter is the button's offset from FormatA, so FormatC gives "C". Kind 2 shows
            // only FormatA and FormatB, so it can only give "A" or "B".
            result_ = std::string(1, static_cast<char>('A' + (button - FormatA)));
            return ScreenAction::Close;
        case FormControl:
            // The form control dialog is opened by the form printing over this dialog, which stays open.
            ++formControl_;
            return ScreenAction::Stay;
        default:
            // Cancel and any unknown button value clear the result, so a letter stored earlier is
            // never returned.
            result_.clear();
            return ScreenAction::Close;
    }
}

std::string selectFormat(Platform& port, int kind, const std::string& formName) {
    if (kind < 1 || kind > 3) return {};
    FormatScreen screen(kind, formName);
    port.runScreen(screen);
    return screen.result();
}

}  // namespace edi::claims
