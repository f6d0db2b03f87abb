#include "shell/viewer_run.h"

#include <optional>

#include "base/fileio.h"
#include "base/settings.h"
#include "shell/set_types.h"
#include "x12/data_view.h"
#include "x12/envelope.h"
#include "x12/reader.h"

namespace edi::shell {

using namespace x12;

std::string openSetScreen(Platform& port, ViewerContext& context) {
    registerSetTypes();
    if (const x12::SetTypeScreens* screens = x12::setTypeScreens(context.type); screens && screens->open) {
        screens->open(port, context);
        return {};
    }
    // The other set types open the segment data view.
    return x12::CTLD39420(port, context.file, *context.store, context.delims, 2, context.quiet);
}

std::string CTLD39400(Platform& port, const std::string&, const std::string& startFolder, const std::string& given,
                      int mode, const std::string& settingsFile) {
    ViewerContext ctx;
    ctx.mode = mode;
    std::string mask = CTL39400L(1, settingsFile).text;
    if (mask.empty()) mask = "*.*";
    for (int selector = 100; selector <= 111; ++selector)
        ctx.fieldLists.push_back(CTL39400L(selector, settingsFile).list);

    std::string file = given;
    if (file.empty() || !isRegularFile(file)) {
        auto chosen = port.openFileDialog(mask, "Select X12 File", startFolder);
        if (!chosen || chosen->empty() || !isRegularFile(*chosen)) return {};
        file = *chosen;
    }
    OpenCheck check = openForViewing(port, file);
    if (!check.proceed) return check.message;
    ctx.file = file;
    ctx.delims = check.delims;
    ctx.loops = CTL39400AC();
    SegmentStore whole = loadChecked(port, file, std::move(check));

    std::size_t interchanges = CTL39400AA(whole, "ISA");
    std::size_t sets = CTL39400AA(whole, "ST");
    if (interchanges == 1 && sets > 1 &&
        !port.askYesNo("Would you like to see the individual batchs?", " Multiple Set Batch File.", true)) {
        whole = CTL39400AH(whole, sets);
        sets = CTL39400AA(whole, "ST");
        ctx.quiet = true;
    }

    std::size_t cycles = 0;
    for (;;) {
        bool choiceShown = false;
        // The whole store is shown as it is; a chosen interchange or set is a new store held here.
        std::optional<SegmentStore> interchange, set;
        SegmentStore* current = &whole;
        std::vector<std::size_t> index = CTL39400C(whole, 1);
        if (interchanges > 1) {
            InterchangeChoiceScreen choice(whole, ctx.delims, file);
            port.runScreen(choice);
            if (!choice.chosen()) break;
            interchange = std::move(choice.chosen());
            current = &*interchange;
            index = CTL39400C(*current, 3);
            choiceShown = true;
        }
        if (CTL39400AA(*current, "ST") > 1) {
            if (++cycles > sets) break;
            SetChoiceScreen choice(*current, ctx.delims, file);
            port.runScreen(choice);
            if (!choice.chosen()) break;
            set = std::move(choice.chosen());
            current = &*set;
            std::string type = CTL39400AB(*current, 1, 1, "ST");
            index = CTL39400C(*current, type == "835" ? 2 : type == "837" ? 3 : 1);
            choiceShown = true;
        }
        ctx.type = CTL39400AB(*current, 1, 1, "ST");
        ctx.version = CTL39400AB(*current, 1, 4, "ISA");
        ctx.store = current;
        ctx.itemIndex = std::move(index);
        openSetScreen(port, ctx);
        ctx.store = nullptr;
        if (!choiceShown) break;
    }
    ctx.quiet = false;
    return {};
}

}  // namespace edi::shell
