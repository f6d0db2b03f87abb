/*
 * Opens one X12 file in the viewer and can load the file the program was started with on a
 * background thread ahead of time. preloadForViewing starts a std::async task that runs the
 * opening tests and the load through UnseenPlatform, and discards the result if anything tried to
 * show a message or ask a question. At most one Preload exists; it lives in a global optional
 * guarded by preloadMutex. takePreloaded and dropPreloaded move it out under the lock and then
 * wait on its future outside the lock. runViewer uses the preloaded store when the path matches
 * and the file is unchanged, opens the file itself otherwise, then loops through the interchange
 * and set choices before openSetScreen.
 */
#include "shell/viewer_run.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

#include "base/console_platform.h"
#include "base/fileio.h"
#include "base/meter.h"
#include "base/settings.h"
#include "shell/set_types.h"
#include "x12/data_view.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::shell {

using namespace x12;

namespace {

// The opening tests and the load of a preload, unseen: every message, question or editor start marks the file as
// one the viewer must open itself; the meter's percentage is kept for the viewer to show while it waits.
class UnseenPlatform : public ConsolePlatform {
  public:
    // Every prompt override only records that the file spoke; askYesNo answers no and startEditor
    // reports failure, so the background work never waits on a user.
    void messageBox(std::string_view, std::string_view) override { spoke = true; }
    void messageLines(const std::vector<std::string>&, std::string_view) override { spoke = true; }
    bool askYesNo(std::string_view, std::string_view, bool) override {
        spoke = true;
        return false;
    }
    void waitMessage(std::string_view, std::string_view, int) override { spoke = true; }
    bool startEditor(const std::string&) override {
        spoke = true;
        return false;
    }
    // The percentage goes into a shared atomic that takePreloaded polls to drive the visible
    // meter; relaxed order is enough because it is only a number to display.
    void meterSetPercent(int p) override { percent->store(p, std::memory_order_relaxed); }

    bool spoke = false;
    // Shared because Preload keeps a copy of this pointer while the task's lambda owns the
    // platform itself.
    std::shared_ptr<std::atomic<int>> percent = std::make_shared<std::atomic<int>>(0);
};

// What identifies a file's content without reading it: its size and last change.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed{};
    bool operator==(const FileStamp&) const = default;
};

// If either query fails the result is nullopt, and takePreloaded then refuses the preload because
// its stamp is empty.
std::optional<FileStamp> stampOf(const std::string& file) {
    std::error_code e1, e2;
    FileStamp s{std::filesystem::file_size(file, e1), std::filesystem::last_write_time(file, e2)};
    if (e1 || e2) return std::nullopt;
    return s;
}

struct Preloaded {
    Delims delims;
    SegmentStore store;
};

struct Preload {
    std::string file;
    std::optional<FileStamp> stamp;
    std::shared_ptr<std::atomic<int>> percent;
    std::future<std::optional<Preloaded>> result;
};

std::mutex preloadMutex;
// The single pending preload, read or written only under preloadMutex.
std::optional<Preload> preload;

// The preload of `file` when there is one, it went through without a word and the file is as it was; waits for it
// under the load's meter.
std::optional<Preloaded> takePreloaded(Platform& port, const std::string& file) {
    std::optional<Preload> p;
    {
        std::lock_guard lock(preloadMutex);
        // Moving from an optional leaves it engaged, so the reset is what makes a second caller
        // find nothing.
        p = std::move(preload);
        preload.reset();
    }
    if (!p) return std::nullopt;
    // The preload is for another path: its thread is waited for so the work does not outlive the
    // take, and its result is discarded.
    if (p->file != file) {
        p->result.wait();
        return std::nullopt;
    }
    using namespace std::chrono_literals;
    // The meter appears only if the load is still running; it polls every 40 ms and advances to
    // the worker's latest percentage.
    if (p->result.wait_for(0s) != std::future_status::ready) {
        ProgressMeter meter(port, loadMeterMessage(file), kLoadMeterTitle, 100);
        while (p->result.wait_for(40ms) != std::future_status::ready)
            meter.advanceTo(static_cast<std::uint64_t>(p->percent->load(std::memory_order_relaxed)));
    }
    std::optional<Preloaded> loaded = p->result.get();
    // The preload is rejected if the worker produced nothing, if the stamp could not be taken at
    // the start, or if the size or write time has changed since then.
    if (!loaded || !p->stamp || stampOf(file) != p->stamp) return std::nullopt;
    return loaded;
}

}  // namespace

void preloadForViewing(const std::string& file) {
    dropPreloaded();
    // The earlier preload is already dropped, so a path that is not a regular file leaves none.
    if (!isRegularFile(file)) return;
    Preload p;
    p.file = file;
    // The stamp is taken before the thread starts, so a change made to the file during the
    // background load is caught when the preload is taken.
    p.stamp = stampOf(file);
    auto unseen = std::make_shared<UnseenPlatform>();
    p.percent = unseen->percent;
    // The lambda captures the path and the platform pointer by value, so both outlive this call.
    p.result = std::async(std::launch::async, [file, unseen]() -> std::optional<Preloaded> {
        try {
            OpenCheck check = openForViewing(*unseen, file);
            // spoke is checked after the opening tests and again after the load, because either
            // step may try to prompt.
            if (!check.proceed || unseen->spoke) return std::nullopt;
            Preloaded loaded{check.delims, loadChecked(*unseen, file, std::move(check))};
            if (unseen->spoke) return std::nullopt;
            return loaded;
        } catch (...) {
            // Whatever went wrong, the viewer meets it again when it opens the file itself.
            return std::nullopt;
        }
    });
    std::lock_guard lock(preloadMutex);
    preload = std::move(p);
}

void waitForPreload() {
    // The wait happens while the lock is held, so a concurrent take or drop blocks until the
    // thread is done; the result stays in place.
    std::lock_guard lock(preloadMutex);
    if (preload) preload->result.wait();
}

void dropPreloaded() {
    std::optional<Preload> p;
    {
        std::lock_guard lock(preloadMutex);
        p = std::move(preload);
        preload.reset();
    }
    if (p) p->result.wait();
}

std::string openSetScreen(Platform& port, ViewerContext& context) {
    registerSetTypes();
    // A type with a registered open callback gets its own screen and returns "".
    if (const x12::SetTypeScreens* screens = x12::setTypeScreens(context.type); screens && screens->open) {
        screens->open(port, context);
        return {};
    }
    // The other set types open the segment data view.
    return x12::segmentDataView(port, context.file, *context.store, context.delims, 2, context.quiet);
}

std::string runViewer(Platform& port, const std::string&, const std::string& startFolder, const std::string& given,
                      int mode, const std::string& settingsFile) {
    ViewerContext ctx;
    ctx.mode = mode;
    // Setting 1 is the file mask, with "*.*" when it is empty. Selectors 100 to 111 fill
    // ctx.fieldLists in order, so fieldLists[0] comes from selector 100.
    std::string mask = readViewerSetting(1, settingsFile).text;
    if (mask.empty()) mask = "*.*";
    for (int selector = 100; selector <= 111; ++selector)
        ctx.fieldLists.push_back(readViewerSetting(selector, settingsFile).list);

    std::string file = given;
    // A given path is used only if it is a regular file. Otherwise the dialog runs, and cancelling
    // or choosing an empty name or a non-file returns "" without a message.
    if (file.empty() || !isRegularFile(file)) {
        auto chosen = port.openFileDialog(mask, "Select X12 File", startFolder);
        if (!chosen || chosen->empty() || !isRegularFile(*chosen)) return {};
        file = *chosen;
    }
    ctx.file = file;
    ctx.loops = loopIdentifiers();
    SegmentStore whole;
    if (std::optional<Preloaded> loaded = takePreloaded(port, file)) {
        ctx.delims = loaded->delims;
        whole = std::move(loaded->store);
    } else {
        OpenCheck check = openForViewing(port, file);
        // A refused file ends the run with the opening test's message.
        if (!check.proceed) return check.message;
        ctx.delims = check.delims;
        whole = loadChecked(port, file, std::move(check));
    }

    const EnvelopeCounts counts = envelopeCounts(whole);
    const std::size_t interchanges = counts.interchanges;
    std::size_t sets = counts.sets;
    // With one interchange holding several sets, answering no merges the sets. The ST rows are
    // then counted again and later screens run quietly.
    if (interchanges == 1 && sets > 1 &&
        !port.askYesNo("Would you like to see the individual batchs?", " Multiple Set Batch File.", true)) {
        whole = mergeTransactionSets(whole, sets);
        sets = countRowsOfKind(whole, "ST");
        ctx.quiet = true;
    }

    // cycles caps the set-choice rounds at the set count. For example, with 3 sets the fourth
    // round breaks out of the loop.
    std::size_t cycles = 0;
    for (;;) {
        bool choiceShown = false;
        // The whole store is shown as it is; a chosen interchange or set is a new store held here.
        std::optional<SegmentStore> interchange, set;
        SegmentStore* current = &whole;
        std::vector<std::size_t> index = buildItemIndex(whole, 1);
        if (interchanges > 1) {
            InterchangeChoiceScreen choice(whole, ctx.delims, file);
            port.runScreen(choice);
            if (!choice.chosen()) break;
            interchange = std::move(choice.chosen());
            current = &*interchange;
            index = buildItemIndex(*current, 3);
            choiceShown = true;
        }
        // For the whole store the (possibly recounted) sets value is used; a chosen interchange
        // has its ST rows counted.
        if ((current == &whole ? sets : countRowsOfKind(*current, "ST")) > 1) {
            if (++cycles > sets) break;
            SetChoiceScreen choice(*current, ctx.delims, file);
            port.runScreen(choice);
            if (!choice.chosen()) break;
            set = std::move(choice.chosen());
            current = &*set;
            std::string type = envelopeValue(*current, 1, 1, "ST");
            index = buildItemIndex(*current, type == "835" ? 2 : type == "837" ? 3 : 1);
            choiceShown = true;
        }
        ctx.type = envelopeValue(*current, 1, 1, "ST");
        ctx.version = envelopeValue(*current, 1, 4, "ISA");
        ctx.store = current;
        ctx.itemIndex = std::move(index);
        openSetScreen(port, ctx);
        // Cleared because it points into storage that is local to this pass of the loop.
        ctx.store = nullptr;
        // If no choice screen was shown, there is one pass only. Otherwise closing the set screen
        // returns to the choice screens, and leaving a choice screen without choosing ends the
        // loop.
        if (!choiceShown) break;
    }
    ctx.quiet = false;
    return {};
}

}  // namespace edi::shell
