/*
 * Registers every feature's set-type screens, the acknowledgement store action and the export and
 * claim-file views, once per process. A function-local static initialised by a lambda runs the
 * registrations on the first call only, and C++ makes that initialisation thread-safe, so later or
 * concurrent calls do nothing more.
 */
#include "shell/set_types.h"

#include "ack/acknowledgement.h"
#include "ack/set_type.h"
#include "claimfiles/create_files.h"
#include "claims/set_type.h"
#include "eligibility/set_type.h"
#include "exports/export_dialog.h"
#include "remit/set_type.h"
#include "status/set_type.h"
#include "x12/named_actions.h"
#include "x12/set_screens.h"

namespace edi::shell {

void registerSetTypes() {
    static const bool done = [] {
        x12::registerSetType("837", claims::claimSetScreens());
        x12::registerSetType("835", remit::remitSetScreens());
        x12::registerSetType("997", ack::acknowledgementSetScreens());
        // 997 and 999 share the same acknowledgement screens.
        x12::registerSetType("999", ack::acknowledgementSetScreens());
        x12::registerSetType("864", ack::messageSetScreens());
        x12::registerSetType("277", status::statusSetScreens());
        // 270 and 271 use one eligibility builder, told which of the two types it serves.
        x12::registerSetType("270", eligibility::eligibilitySetScreens("270"));
        x12::registerSetType("271", eligibility::eligibilitySetScreens("271"));
        x12::registerStoreAction(x12::kLoadAcknowledgement, ack::loadAcknowledgement);
        exports::registerExportViews();
        claimfiles::registerClaimFileViews();
        return true;
    }();
    (void)done;
}

}  // namespace edi::shell
