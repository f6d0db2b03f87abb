#pragma once
// Text message transactions (864): the message title (MIT02 of the last MIT), the message lines (MSG01 of each MSG,
// item k giving line k), the small view dialog and the 864 report on the printer.
#include <cstddef>
#include <string>
#include <vector>

#include "base/platform.h"
#include "base/screen_model.h"
#include "x12/segment_store.h"

namespace edi::ack {

// CTL39409AC: the message title, MIT02 of the last MIT among rows 1 to rowCount - 1 ("" without one).
std::string messageTitle(const x12::SegmentStore& store, std::size_t rowCount);
// CTL39409AA: number of MSG rows among rows 1 to rowCount - 1.
std::size_t countMessages(const x12::SegmentStore& store, std::size_t rowCount);
// CTL39409AB: message line k, MSG01 of the MSG row of item k (the k-th MSG); "" when there is none.
std::string messageLine(const x12::SegmentStore& store, std::size_t rowCount, std::size_t k);
// Every message line in file order.
std::vector<std::string> messageLines(const x12::SegmentStore& store, std::size_t rowCount);

// The 864 dialog ("View X12 "): the title and buttons "Exit", "View Data" and "Print".
class MessageScreen : public ScreenModel {
  public:
    // The screen over `store` (rows below `rowCount`) loaded from `file`.
    MessageScreen(const x12::SegmentStore& store, std::size_t rowCount, std::string file);

    std::string title() const override { return "View X12 "; }
    std::string caption() const override { return "Message Title :  \n      " + title_; }
    std::size_t lineCount() const override { return 0; }
    std::string line(std::size_t) const override { return {}; }
    std::size_t current() const override { return 0; }
    void setCurrent(std::size_t) override {}
    enum Button { Exit, ViewData, Print };
    std::vector<ScreenButton> buttons() const override {
        return {{Exit, "Exit"}, {ViewData, "View Data"}, {Print, "Print"}};
    }
    ScreenAction press(int button, Platform& port) override;
    int cancelButton() const override { return Exit; }

  private:
    const x12::SegmentStore& store_;
    std::size_t rowCount_;
    std::string file_;
    std::string title_;
};

// CTLD39409: the 864 dialog over `store`. Returns "".
std::string showMessages(Platform& port, const x12::SegmentStore& store, std::size_t rowCount, const std::string& file);

// The lines of the 864 report: one per MSG in file order, then the closing line with the file name and the time.
std::vector<std::string> messageReportLines(const x12::SegmentStore& store, std::size_t rowCount,
                                            const std::string& file, const DateTime& now);
// CTL394PRTG: prints the 864 report on one landscape page of the printer.
void printMessageReport(Platform& port, const std::string& file, const x12::SegmentStore& store, std::size_t rowCount);

}  // namespace edi::ack
