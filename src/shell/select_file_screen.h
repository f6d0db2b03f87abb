#pragma once
// "Select File to Load" as a screen of the browse dialog: the toolbar's recent list with the buttons "Select",
// "Locate New File" and "Cancel"; a double click selects the line.
#include <string>
#include <string_view>

#include "base/recent_lists.h"
#include "base/screen_model.h"

namespace edi {

class SelectFileScreen : public ScreenModel {
  public:
    // The screen for choosing a file while `currentFile` is loaded (recent-list file in `folder`, "" = working dir).
    SelectFileScreen(Platform& port, std::string_view productCode, std::string currentFile, std::string folder = {});

    std::string title() const override { return std::string(SelectFileModel::kTitle); }
    std::string heading() const override { return std::string(SelectFileModel::kHeading); }
    std::size_t lineCount() const override { return model_.browse().length(); }
    std::string line(std::size_t i) const override { return recentListEntry(model_.browse().lines(), i); }
    std::size_t current() const override { return model_.browse().position(); }
    void setCurrent(std::size_t i) override { model_.browse().goTo(i); }
    enum Button { Select, LocateNewFile, Cancel };
    std::vector<ScreenButton> buttons() const override {
        return {{Select, "Select"}, {LocateNewFile, "Locate New File"}, {Cancel, "Cancel"}};
    }
    ScreenAction press(int button, Platform& port) override;
    ScreenAction activate(Platform& port) override { return press(Select, port); }
    int cancelButton() const override { return Cancel; }

    // The chosen path: the current file when the user cancelled.
    const std::string& result() const { return model_.result(); }

  private:
    SelectFileModel model_;
};

// X12SELECTMRU: runs "Select File to Load" through the port and returns the chosen path, or `currentFile` when the
// user cancels.
std::string selectFileToLoad(Platform& port, std::string_view productCode, const std::string& currentFile,
                             const std::string& folder = {});

}  // namespace edi
