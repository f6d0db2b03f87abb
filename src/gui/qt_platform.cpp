/*
 * Implements the platform interface on Qt: message, question and text dialogs, file and folder
 * choosers, the progress meter, a timed wait message, the status bar, the clipboard, outside
 * programs, printing and the clock. Text crosses the interface as bytes converted by fromCp1252
 * and toCp1252 at each call, while paths go through fromPath and toPath. Dialogs are parented to
 * the active modal window when one is open, otherwise to the owner widget. Printing is recorded
 * rather than drawn at once: printerBegin creates a PrintJob, and printerText, printerPicture and
 * printerNewPage add operations to its pages. printerEnd then replays them onto the printer or
 * into a preview, so the calls must come in that order.
 */
#include "gui/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <variant>

#include "base/screen_model.h"
#include "gui/browse_dialog.h"
#include "gui/dialog_placement.h"
#include "gui/meter_dialog.h"
#include "gui/screen_fonts.h"
#include "gui/text_codec.h"

namespace edi::gui {

namespace {

QString text(std::string_view bytes) {
    return fromCp1252(bytes);
}

// One thing placed on a page: a text with its font, or a picture in a rectangle.
struct TextOp {
    // The top-left corner is in printer device pixels; draw moves it down by the font's ascent to
    // reach the baseline.
    QPointF topLeft;
    QString text;
    PrinterFont font;
};
struct PictureOp {
    QRectF rect;
    QString file;
};
using PageOp = std::variant<TextOp, PictureOp>;

// The Qt font of a printer font on `device`: the height in points, the width (when given) reached by stretching.
QFont printerFont(const PrinterFont& style, QPaintDevice* device) {
    // The TypeWriter hint favours a fixed-pitch substitute when the named face is not installed.
    QFont font(fromCp1252(style.face));
    font.setStyleHint(QFont::TypeWriter);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    // A height of zero or less falls back to 12 points.
    font.setPointSizeF(style.height > 0 ? style.height : 12);
    if (style.width > 0) {
        // Example: width 7.2 points at 600 dpi wants 7.2 × 600 / 72 = 60 pixels, and a natural
        // average of 50 gives stretch 120. The stretch is clamped to 25-400, and a face reporting
        // zero width keeps its natural shape.
        double natural = QFontMetricsF(font, device).averageCharWidth();
        double wanted = style.width * device->logicalDpiX() / 72.0;
        if (natural > 0) font.setStretch(std::clamp(static_cast<int>(std::lround(100 * wanted / natural)), 25, 400));
    }
    return font;
}

}  // namespace

// A print job: the pages are recorded as they are printed and drawn at the end, on the printer or in the preview.
struct PrintJob {
    QPrinter printer{QPrinter::HighResolution};
    bool preview = false;
    // The job starts with one empty page so the first printerText has a page to land on.
    std::vector<std::vector<PageOp>> pages{1};

    // This can run several times, since the preview repaints whenever it needs to; the recorded
    // pages are only read, never consumed.
    void draw(QPrinter* target) const {
        QPainter painter(target);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            // newPage goes between pages only, because the painter has already opened the first
            // one.
            if (p > 0) target->newPage();
            for (const PageOp& op : pages[p]) {
                if (const auto* t = std::get_if<TextOp>(&op)) {
                    QFont font = printerFont(t->font, target);
                    painter.setFont(font);
                    QFontMetricsF metrics(font, target);
                    // The recorded point is the top of the text, but drawText takes a baseline,
                    // hence the ascent added to y.
                    painter.drawText(QPointF(t->topLeft.x(), t->topLeft.y() + metrics.ascent()), t->text);
                } else if (const auto* pic = std::get_if<PictureOp>(&op)) {
                    // The picture file is read at draw time; a file that fails to load is skipped
                    // silently.
                    QImage image(pic->file);
                    if (!image.isNull()) painter.drawImage(pic->rect, image);
                }
            }
        }
    }
};

QtPlatform::QtPlatform(QWidget* owner) : owner_(owner) {}

QtPlatform::~QtPlatform() = default;

QWidget* QtPlatform::dialogParent() const {
    // A dialog opened while another modal dialog is up belongs to that dialog, so it stacks above
    // it rather than behind.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    // The owner is held by a QPointer, so this yields null once the owner is destroyed.
    return owner_.data();
}

void QtPlatform::messageBox(std::string_view message, std::string_view title) {
    MessageBox box(QMessageBox::Information, text(title), text(message), QMessageBox::Ok, dialogParent());
    box.setObjectName(QStringLiteral("messageBox"));
    box.exec();
}

// Each line is preceded by a newline, so {"a", "b"} becomes "\na\nb", with an empty first line.
QString QtPlatform::linesText(const std::vector<std::string>& lines) {
    QString all;
    for (const std::string& line : lines) {
        all += QLatin1Char('\n');
        all += text(line);
    }
    return all;
}

void QtPlatform::messageLines(const std::vector<std::string>& lines, std::string_view title) {
    MessageBox box(QMessageBox::Information, text(title), linesText(lines), QMessageBox::Ok, dialogParent());
    box.setObjectName(QStringLiteral("messageBox"));
    box.exec();
}

bool QtPlatform::askYesNo(std::string_view question, std::string_view title, bool defaultYes) {
    MessageBox box(QMessageBox::Question, text(title), text(question), QMessageBox::Yes | QMessageBox::No,
                   dialogParent());
    box.setObjectName(QStringLiteral("questionBox"));
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    // Escape answers No whatever the default button is.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> QtPlatform::askText(std::string_view title, std::string_view prompt,
                                               std::string_view initial, std::size_t maxLength) {
    return textDialog(title, prompt, initial, maxLength, {});
}

std::optional<std::string> QtPlatform::askTextOnce(std::string_view title, std::string_view prompt,
                                                   std::string_view initial, std::size_t maxLength,
                                                   std::string_view button) {
    // With no button text, the single accept button reads "OK"; either way there is no Cancel
    // button, unlike askText.
    return textDialog(title, prompt, initial, maxLength, button.empty() ? std::string_view("OK") : button);
}

std::optional<std::string> QtPlatform::textDialog(std::string_view title, std::string_view prompt,
                                                  std::string_view initial, std::size_t maxLength,
                                                  std::string_view button) {
    QDialog dialog(dialogParent());
    dialog.setObjectName(QStringLiteral("textQuestion"));
    dialog.setWindowTitle(text(title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(text(prompt), &dialog);
    label->setObjectName(QStringLiteral("textQuestionPrompt"));
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    auto* field = new QLineEdit(&dialog);
    field->setObjectName(QStringLiteral("textQuestionField"));
    field->setFont(screenFont(ScreenFont::NormalMedium));
    // A maxLength of zero leaves the field unlimited; larger values are capped at INT_MAX for
    // QLineEdit.
    if (maxLength > 0) field->setMaxLength(static_cast<int>(std::min<std::size_t>(maxLength, INT_MAX)));
    field->setText(text(initial));
    field->selectAll();
    // Wide enough for the longest text accepted, up to about half the base screen.
    int chars = static_cast<int>(std::clamp<std::size_t>(maxLength, 10, 40));
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('M')) * (chars + 2));
    layout->addWidget(field);
    auto* buttons = new QDialogButtonBox(&dialog);
    if (button.empty()) {
        buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    } else {
        buttons->addButton(text(button), QDialogButtonBox::AcceptRole)->setDefault(true);
    }
    buttons->setObjectName(QStringLiteral("textQuestionButtons"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.adjustSize();
    fitAndCentre(&dialog);
    // Cancel or Escape yields nullopt, while an accepted empty field yields an empty string.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return toCp1252(field->text());
}

void QtPlatform::runScreen(ScreenModel& screen) {
    // The screen model drives a browse dialog, which runs modally until it is closed.
    BrowseDialog dialog(screen, *this, dialogParent());
    fitAndCentre(&dialog);
    dialog.exec();
}

QString QtPlatform::fileFilter(std::string_view mask) {
    // "*.*" means every file, as it always has; other patterns are offered in both cases, because the system's
    // masks are written in one case ("*.X12") and the file system tells the cases apart.
    QStringList patterns;
    // The mask is split on semicolons, commas or whitespace. Example: "*.X12" adds "*.X12" and
    // "*.x12", skips the upper-case copy as a duplicate, and the filter starts "*.X12 (*.X12
    // *.x12);;".
    for (const QString& part : text(mask).split(QRegularExpression(QStringLiteral("[;,\\s]+")), Qt::SkipEmptyParts)) {
        // An every-file pattern anywhere in the mask drops all other patterns, leaving only the
        // fixed list.
        if (part == QLatin1String("*.*") || part == QLatin1String("*")) {
            patterns.clear();
            break;
        }
        for (const QString& variant : {part, part.toLower(), part.toUpper()}) {
            if (!patterns.contains(variant)) patterns << variant;
        }
    }
    // The usual kinds of files are offered by name; "All files" is always there.
    const QString kinds = QStringLiteral(
        "X12 files (*.x12 *.edi *.837 *.835 *.270 *.271 *.276 *.277 *.997 *.999 *.txt *.dat *.X12 *.EDI *.TXT *.DAT);;"
        "HL7 files (*.hl7 *.txt *.HL7 *.TXT);;CSV files (*.csv *.txt *.CSV *.TXT);;All files (*)");
    // An empty mask also ends here, with the fixed list alone.
    if (patterns.isEmpty()) return kinds;
    return QStringLiteral("%1 (%2);;%3").arg(text(mask), patterns.join(QLatin1Char(' ')), kinds);
}

std::optional<std::string> QtPlatform::openFileDialog(std::string_view mask, std::string_view title,
                                                      std::string_view startFolder) {
    QString chosen =
        QFileDialog::getOpenFileName(dialogParent(), text(title), fromPath(std::string(startFolder)), fileFilter(mask));
    // An empty name means the dialog was cancelled.
    if (chosen.isEmpty()) return std::nullopt;
    return toPath(chosen);
}

std::optional<std::string> QtPlatform::saveFileDialog(std::string_view mask, std::string_view title,
                                                      std::string_view startFolder) {
    // The callers ask their own overwrite question, with the system's text.
    QString chosen = QFileDialog::getSaveFileName(dialogParent(), text(title), fromPath(std::string(startFolder)),
                                                  fileFilter(mask), nullptr, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty()) return std::nullopt;
    return toPath(chosen);
}

std::optional<std::string> QtPlatform::folderDialog(std::string_view title, std::string_view startFolder) {
    QString chosen = QFileDialog::getExistingDirectory(dialogParent(), text(title), fromPath(std::string(startFolder)));
    if (chosen.isEmpty()) return std::nullopt;
    return toPath(chosen);
}

void QtPlatform::meterOpen(std::string_view message, std::string_view title) {
    // The old meter is destroyed before the new one is built, so at most one meter is open at a
    // time.
    meter_.reset();
    meter_ = std::make_unique<MeterDialog>(text(message), text(title), dialogParent());
}

void QtPlatform::meterSetPercent(int percent) {
    // Updates made while no meter is open are ignored.
    if (meter_) meter_->setPercent(percent);
}

void QtPlatform::meterSetStatus(std::string_view status) {
    if (meter_) meter_->setStatus(text(status));
}

void QtPlatform::meterClose() {
    meter_.reset();
}

QWidget* QtPlatform::meterWidget() const {
    return meter_.get();
}

void QtPlatform::waitMessage(std::string_view message, std::string_view title, int seconds) {
    QDialog dialog(dialogParent(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setObjectName(QStringLiteral("waitMessage"));
    dialog.setWindowTitle(text(title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(text(message), &dialog);
    label->setObjectName(QStringLiteral("waitMessageText"));
    label->setTextFormat(Qt::PlainText);
    label->setMargin(baseToPixels(12));
    layout->addWidget(label);
    dialog.setModal(true);
    dialog.adjustSize();
    fitAndCentre(&dialog);
    // The timer is owned by the dialog and dies with it. A negative count becomes 0, which closes
    // the dialog on the first turn of its event loop.
    QTimer::singleShot(std::max(seconds, 0) * 1000, &dialog, &QDialog::accept);
    dialog.exec();
}

void QtPlatform::showStatus(std::string_view value) {
    // The message bar of the main window the dialogs belong to; the text goes away by itself.
    if (auto* window = qobject_cast<QMainWindow*>(owner_.data())) window->statusBar()->showMessage(text(value), 6000);
}

void QtPlatform::setClipboard(std::string_view value) {
    QApplication::clipboard()->setText(text(value));
}

// startFirst tries these candidates in order and keeps the first one that works.
std::vector<ProgramChoice> QtPlatform::editors() {
#if defined(Q_OS_WIN)
    return {{QStringLiteral("notepad"), {}}};
#elif defined(Q_OS_MACOS)
    return {{QStringLiteral("open"), {QStringLiteral("-t")}}};
#else
    // Dedicated text editors first: the desktop's opener may hand an .xml or .csv file to some other program.
    return {{QStringLiteral("gnome-text-editor"), {}},
            {QStringLiteral("gedit"), {}},
            {QStringLiteral("kate"), {}},
            {QStringLiteral("kwrite"), {}},
            {QStringLiteral("mousepad"), {}},
            {QStringLiteral("xed"), {}},
            {QStringLiteral("pluma"), {}},
            {QStringLiteral("featherpad"), {}},
            {QStringLiteral("leafpad"), {}},
            {QStringLiteral("xdg-open"), {}}};
#endif
}

std::vector<ProgramChoice> QtPlatform::browsers() {
#if defined(Q_OS_WIN)
    return {{QStringLiteral("explorer"), {}}};
#elif defined(Q_OS_MACOS)
    return {{QStringLiteral("open"), {}}};
#else
    // xdg-open is tried first; the named browsers are used when it is missing or fails.
    return {{QStringLiteral("xdg-open"), {}},      {QStringLiteral("firefox"), {}},
            {QStringLiteral("firefox-esr"), {}},   {QStringLiteral("chromium"), {}},
            {QStringLiteral("google-chrome"), {}}, {QStringLiteral("epiphany"), {}}};
#endif
}

std::vector<ProgramChoice> QtPlatform::wordProcessors() {
#if defined(Q_OS_WIN)
    return {{QStringLiteral("write"), {}}};
#elif defined(Q_OS_MACOS)
    return {{QStringLiteral("open"), {QStringLiteral("-a"), QStringLiteral("TextEdit")}}};
#else
    return {{QStringLiteral("libreoffice"), {QStringLiteral("--writer")}},
            {QStringLiteral("soffice"), {QStringLiteral("--writer")}},
            {QStringLiteral("abiword"), {}},
            {QStringLiteral("xdg-open"), {}}};
#endif
}

bool QtPlatform::startFirst(const std::vector<ProgramChoice>& choices, const QString& argument) {
    for (const ProgramChoice& choice : choices) {
        // findExecutable searches PATH, so a program that is not installed is passed over without
        // starting anything.
        QString program = QStandardPaths::findExecutable(choice.program);
        if (program.isEmpty()) continue;
        QStringList arguments = choice.leadingArguments;
        arguments << argument;
        // A program that starts and gives up at once (a browser that refuses to run, a launcher that finds no
        // handler) has not opened anything: wait a moment for it and take the next choice when it failed.
        auto* process = new QProcess;
        process->setProgram(program);
        process->setArguments(arguments);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start();
        // A program that has not started within 3 seconds is dropped, and the next choice is
        // tried.
        if (!process->waitForStarted(3000)) {
            delete process;
            continue;
        }
        if (process->waitForFinished(kStartCheckMs)) {
            // A quick exit counts as success only when the process ended normally with exit code
            // 0.
            const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
            delete process;
            if (ok) return true;  // a launcher that handed the file on
            continue;
        }
        // Still running: it is the program the user asked for. The process object is left alive on purpose:
        // deleting it would end the program, which must outlive this one.
        return true;
    }
    return false;
}

bool QtPlatform::startEditor(const std::string& file) {
    return startFirst(editors(), QFileInfo(fromPath(file)).absoluteFilePath());
}

bool QtPlatform::startBrowser(const std::string& fileOrUrl) {
    QString target = fromPath(fileOrUrl);
    // A local document goes by its absolute path; an address goes as it is.
    if (QUrl(target).scheme().size() <= 1 && QFileInfo::exists(target)) target = QFileInfo(target).absoluteFilePath();
    return startFirst(browsers(), target);
}

bool QtPlatform::startWordProcessor(const std::string& file) {
    return startFirst(wordProcessors(), QFileInfo(fromPath(file)).absoluteFilePath());
}

bool QtPlatform::printerBegin(std::string_view jobName, bool landscape, bool preview) {
    // Without a preview the job goes to the default printer; the preview can also print to a file.
    if (!preview && QPrinterInfo::defaultPrinter().isNull()) return false;
    // Assigning a new job discards any unfinished one along with its pages.
    print_ = std::make_unique<PrintJob>();
    print_->preview = preview;
    print_->printer.setDocName(text(jobName));
    print_->printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return true;
}

PageMetrics QtPlatform::printerPage() {
    if (!print_) return {};
    QPrinter& printer = print_->printer;
    // The page size is in device pixels at the printer's resolution, the same units printerText
    // and printerPicture take.
    QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    return {area.width(), area.height(), printer.logicalDpiX(), printer.logicalDpiY()};
}

void QtPlatform::printerText(double row, double col, std::string_view value, const PrinterFont& font) {
    // Operations go on the last page, and nothing is drawn until printerEnd.
    if (print_) print_->pages.back().push_back(TextOp{QPointF(col, row), text(value), font});
}

void QtPlatform::printerPicture(double row, double col, double width, double height, const std::string& image) {
    if (print_) print_->pages.back().push_back(PictureOp{QRectF(col, row, width, height), fromPath(image)});
}

void QtPlatform::printerNewPage() {
    if (print_) print_->pages.emplace_back();
}

void QtPlatform::printerEnd() {
    if (!print_) return;
    // Moving the job out empties print_ at once, so a new job can begin while this one is still
    // being drawn.
    std::unique_ptr<PrintJob> job = std::move(print_);
    // A page begun but never written is not printed as a blank sheet.
    if (job->pages.size() > 1 && job->pages.back().empty()) job->pages.pop_back();
    if (job->preview) {
        QPrintPreviewDialog preview(&job->printer, dialogParent());
        preview.setObjectName(QStringLiteral("printPreview"));
        preview.setWindowTitle(job->printer.docName());
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&job](QPrinter* target) { job->draw(target); });
        preview.resize(baseToPixels(620, 460));
        fitAndCentre(&preview);
        preview.exec();
    } else {
        // Without a preview, the pages go straight to the printer, which is the default printer
        // checked in printerBegin.
        job->draw(&job->printer);
    }
}

DateTime QtPlatform::now() {
    // The time is local and truncated to whole seconds.
    QDateTime t = QDateTime::currentDateTime();
    QDate d = t.date();
    QTime h = t.time();
    return {d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second()};
}

}  // namespace edi::gui
