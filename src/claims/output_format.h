#pragma once
// The "Select Format" dialog (CTLD39417) used by the report, export and form printing features.
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "base/screen_model.h"

namespace edi::claims {

// The "Select Format" dialog as a screen: kind 1 report format, 2 export format, 3 form printing.
class FormatScreen : public ScreenModel {
  public:
    // `formName` is the form whose control dialog "Form Control" opens (kind 3).
    explicit FormatScreen(int kind, std::string formName = {}) : kind_(kind), formName_(std::move(formName)) {}

    std::string title() const override { return "Select Format"; }
    std::size_t lineCount() const override { return 0; }
    std::string line(std::size_t) const override { return {}; }
    std::size_t current() const override { return 0; }
    void setCurrent(std::size_t) override {}
    // The format buttons give the letters "A" to "D"; "Form Control" keeps the dialog open.
    enum Button { FormatA, FormatB, FormatC, FormatD, FormControl, Cancel };
    std::vector<ScreenButton> buttons() const override;
    ScreenAction press(int button, Platform& port) override;
    int cancelButton() const override { return Cancel; }

    // Dialog size in dialog units: 260 by 180 for kind 1, 180 by 180 otherwise.
    int width() const { return kind_ == 1 ? 260 : 180; }
    int height() const { return 180; }
    // The letter of the button that closed the dialog; "" for "Cancel" or the close box.
    const std::string& result() const { return result_; }
    // Times "Form Control" was pressed (the form control dialog belongs to the claim form printing).
    int formControlRequests() const { return formControl_; }
    const std::string& formName() const { return formName_; }

  private:
    int kind_;
    std::string formName_;
    std::string result_;
    int formControl_ = 0;
};

// CTLD39417: runs "Select Format" of `kind` (1 to 3); "A", "B", "C", "D" or "" (cancelled or unknown kind).
std::string selectFormat(Platform& port, int kind, const std::string& formName = {});

}  // namespace edi::claims
