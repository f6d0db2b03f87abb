/*
 * Reads an 864 text message out of a loaded segment store and shows or prints it. Each lookup
 * scans rows 1 to lastRow and never reads row 0: MIT gives the title and each MSG row gives one
 * message line in file order. MessageScreen keeps the store, row limit and file name so its
 * buttons can open the segment data view or print. The report is the message lines plus one
 * closing line with the file name and time, placed on one printer page.
 */
#include "ack/message.h"

#include <algorithm>
#include <cstdio>

#include "x12/data_view.h"

namespace edi::ack {

using x12::SegKind;
using x12::SegmentStore;

namespace {

// Last row to scan, clamped to the store's size; rowCount 0 gives 0, so loops from row 1 do
// nothing. For example, rowCount 5 over a 10-row store gives 4.
std::size_t lastRow(const SegmentStore& store, std::size_t rowCount) {
    return std::min(rowCount == 0 ? 0 : rowCount - 1, store.size());
}

// Zero-pads to two digits, so 7 becomes "07" and 12 stays "12".
std::string twoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

}  // namespace

std::string messageTitle(const SegmentStore& store, std::size_t rowCount) {
    std::string title;
    const std::size_t last = lastRow(store, rowCount);
    // Each MIT overwrites the title, so the last MIT among the scanned rows wins.
    for (std::size_t r = 1; r <= last; ++r)
        if (store.segId(r) == "MIT") title = store.element(r, 2);
    return title;
}

std::size_t countMessages(const SegmentStore& store, std::size_t rowCount) {
    std::size_t n = 0;
    const std::size_t last = lastRow(store, rowCount);
    // The bool comparison adds 1 for each MSG row and 0 otherwise.
    for (std::size_t r = 1; r <= last; ++r) n += store.kind(r) == SegKind::MSG;
    return n;
}

std::string messageLine(const SegmentStore& store, std::size_t rowCount, std::size_t k) {
    std::size_t n = 0;
    const std::size_t last = lastRow(store, rowCount);
    for (std::size_t r = 1; r <= last; ++r)
        if (store.kind(r) == SegKind::MSG && ++n == k) return std::string(store.element(r, 1));
    return {};
}

std::vector<std::string> messageLines(const SegmentStore& store, std::size_t rowCount) {
    std::vector<std::string> out;
    const std::size_t last = lastRow(store, rowCount);
    for (std::size_t r = 1; r <= last; ++r)
        if (store.kind(r) == SegKind::MSG) out.emplace_back(store.element(r, 1));
    return out;
}

MessageScreen::MessageScreen(const SegmentStore& store, std::size_t rowCount, std::string file)
    : store_(store), rowCount_(rowCount), file_(std::move(file)), title_(messageTitle(store, rowCount)) {}

ScreenAction MessageScreen::press(int button, Platform& port) {
    switch (button) {
        case Exit:
            return ScreenAction::Close;
        // Refresh so the dialog redraws after the data view closes; printing keeps the dialog as
        // it is.
        case ViewData:
            x12::segmentDataView(port, file_, store_, store_.delims(), 2);
            return ScreenAction::Refresh;
        case Print:
            printMessageReport(port, file_, store_, rowCount_);
            return ScreenAction::Stay;
    }
    return ScreenAction::Stay;
}

std::string showMessages(Platform& port, const SegmentStore& store, std::size_t rowCount, const std::string& file) {
    MessageScreen screen(store, rowCount, file);
    port.runScreen(screen);
    return {};
}

std::vector<std::string> messageReportLines(const SegmentStore& store, std::size_t rowCount, const std::string& file,
                                            const DateTime& now) {
    std::vector<std::string> out = messageLines(store, rowCount);
    // Date fields come out as month/day/year with time in hh:mm:ss, so March 5 at 9:04:07 prints
    // "03/05/" + year + " 09:04:07".
    out.push_back("End of 864 Report.     File:" + file + "     Printed:" + twoDigits(now.month) + "/" +
                  twoDigits(now.day) + "/" + std::to_string(now.year) + " " + twoDigits(now.hour) + ":" +
                  twoDigits(now.minute) + ":" + twoDigits(now.second));
    return out;
}

void printMessageReport(Platform& port, const std::string& file, const SegmentStore& store, std::size_t rowCount) {
    port.waitMessage("Printing X12 864 Report ....", "Print X12 864 Report....", 2);
    // A failed start returns before printerEnd is ever called.
    if (!port.printerBegin("Preview X12 864 Report", true, true)) return;
    const PageMetrics page = port.printerPage();
    if (page.height <= 0) {
        port.printerEnd();
        return;
    }
    // Rows and columns come from the portrait page of 11 by 8 inches, though the page prints in landscape.
    const double height = page.dpiY > 0 ? page.dpiY * 11.0 : page.height;
    const double width = page.dpiX > 0 ? page.dpiX * 8.0 : page.width;
    PrinterFont font;
    // The font fits 60 rows and 80 columns of the portrait size, while lines are spaced at 66 per
    // page height.
    font.height = height / 60;
    font.width = width / 80;
    const std::vector<std::string> lines = messageReportLines(store, rowCount, file, port.now());
    // Stops one short of the end because the closing line is placed on its own. messageReportLines
    // always appends it, so lines is never empty.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        port.printerText(static_cast<double>(i + 1) * height / 66, 2 * width / 80, lines[i], font);
    // The closing line sits at row 47 of 66, no matter how many message lines came before it.
    port.printerText(47 * height / 66, 2 * width / 80, lines.back(), font);
    port.printerEnd();
}

}  // namespace edi::ack
