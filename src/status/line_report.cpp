/*
 * Writes a report of numbered blocks, each made on demand by the caller's function, either into a
 * sink in one of four text formats or onto PDF pages. The sink overload puts the title once before
 * the blocks, builds each block as one string and writes it whole, and checks the sink's failure
 * before asking for the next block. The PDF overload gives each block a fresh page and carries
 * long blocks onto further pages.
 */
#include "status/line_report.h"

#include "base/pdf_page.h"
#include "base/text.h"

namespace edi::status {

bool writeLineReport(Sink& out, int mode, const std::string& title, std::size_t count,
                     const std::function<LineBlock(std::size_t)>& block) {
    std::string s;
    // Only modes 100, 101 and 102 write a title; mode 200 writes the block lines alone. With a
    // count of 0 no block is asked for and only the sink's state decides the result.
    if (mode == 100) out.write(title + "\r\n\r\n");
    if (mode == 101) out.write("<H2>" + htmlEscape(title) + "</H2><HR>");
    if (mode == 102) out.write(rtfEscape(title) + "\\par \\par\r\n");
    for (std::size_t i = 1; i <= count && !out.failed(); ++i) {
        const LineBlock b = block(i);
        s.clear();
        switch (mode) {
            case 100:
                if (!b.heading.empty()) s += b.heading + "\r\n";
                for (const std::string& l : b.lines) s += l + "\r\n";
                s += "\r\n";
                break;
            case 101:
                if (!b.heading.empty()) s += "<H3>" + htmlEscape(b.heading) + "</H3>";
                for (const std::string& l : b.lines) {
                    appendHtmlEscaped(s, l);
                    s += "<BR>";
                }
                s += "<HR>";
                break;
            case 102:
                if (!b.heading.empty()) s += rtfEscape(b.heading) + "\\par\r\n";
                for (const std::string& l : b.lines) {
                    appendRtfEscaped(s, l);
                    s += "\\par\r\n";
                }
                s += "\\par\r\n";
                break;
            case 200:
                for (const std::string& l : b.lines) s += l + "\n";
                break;
            // Any other mode ends the report at block 1: that block is made but nothing of it is
            // written.
            default:
                return !out.failed();
        }
        out.write(s);
    }
    return !out.failed();
}

void writeLineReport(pdf::PdfDocument& pdf, const std::string& title, std::size_t count,
                     const std::function<LineBlock(std::size_t)>& block) {
    for (std::size_t i = 1; i <= count; ++i) {
        const LineBlock b = block(i);
        // The heading sits at 750 and lines start at 738, 12 apart; a line that would fall below
        // 40 starts a new page at 750 without a heading. So the first page holds 59 lines (738
        // down to 42) and each further page 60.
        pdf::newPdfPage(pdf, 6);
        pdf::pdfText(pdf, b.heading.empty() ? title : b.heading, 750, 20, 6, true);
        double row = 738;
        for (const std::string& l : b.lines) {
            if (row < 40) {
                pdf::newPdfPage(pdf, 6);
                row = 750;
            }
            pdf::pdfText(pdf, l, row, 20, 6);
            row -= 12;
        }
    }
}

}  // namespace edi::status
