#pragma once
// A screen of the system as a core model: most screens are a browse of text lines with a row of buttons. The model
// holds the state (lines, current line, title, heading, caption, footer) and one action per button; the desktop
// program binds one reusable dialog to it, tests drive it directly or through the scripted port.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace edi {

class Platform;

// What a screen does after a button press or a line activation.
enum class ScreenAction {
    Stay,     // nothing visible changed
    Refresh,  // lines, current line, heading or footer changed: redraw
    Close,    // the screen closes
};

// One button of a screen: the identifier the model acts on (a value of the screen's own button enum) and the caption
// shown. Buttons are bound by identifier, never by their position in the row.
struct ScreenButton {
    int id;
    std::string caption;
    bool operator==(const ScreenButton&) const = default;
};

// The message-bar text of a control whose feature is not in this version yet: the feature and "arrives in a later
// version".
inline std::string laterVersion(std::string_view feature) {
    return std::string(feature) + " arrives in a later version.";
}

// The identifier of no button (a close box that closes without an action).
inline constexpr int kNoButton = -1;

class ScreenModel {
  public:
    virtual ~ScreenModel() = default;

    // The window title.
    virtual std::string title() const = 0;
    // The heading of the browse column.
    virtual std::string heading() const { return {}; }
    // A text shown above the browse (empty: none).
    virtual std::string caption() const { return {}; }
    // A text shown below the browse (may hold line breaks; empty: none).
    virtual std::string footer() const { return {}; }

    // Number of lines of the browse.
    virtual std::size_t lineCount() const = 0;
    // Line i (1-based), as bytes in the file's code page. Called only for lines on screen.
    virtual std::string line(std::size_t i) const = 0;
    // A short explanation of line i shown when the pointer rests on it ("" for none).
    virtual std::string lineTip(std::size_t) const { return {}; }

    // The current line (1-based; 0 when there are no lines).
    virtual std::size_t current() const = 0;
    // Moves the current line (the dialog calls this when the user moves the highlight).
    virtual void setCurrent(std::size_t i) = 0;
    // True when the caption and footer change with the current line (the dialog then shows them again on each move).
    virtual bool textsFollowCurrent() const { return false; }

    // The buttons, left to right.
    virtual std::vector<ScreenButton> buttons() const = 0;
    // Presses the button with identifier `button`.
    virtual ScreenAction press(int button, Platform& port) = 0;
    // A double click or Enter on the current line; by default nothing happens.
    virtual ScreenAction activate(Platform&) { return ScreenAction::Stay; }
    // The button pressed by Escape or the window's close box (usually "Exit"); kNoButton closes without an action.
    virtual int cancelButton() const { return kNoButton; }
};

}  // namespace edi
