#include "exports/export_writer.h"

namespace edi::exports {

std::unique_ptr<RemitValues> remitValues(const ExportRequest&) {
    // The remittance field table is not part of this build yet: an 835 has no values to read.
    return nullptr;
}

}  // namespace edi::exports
