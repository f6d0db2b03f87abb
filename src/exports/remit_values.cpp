#include "exports/export_writer.h"
#include "remit/remit_fields.h"

namespace edi::exports {

namespace {

// The values of a loaded 835 through the remittance field model, names resolved once per run.
class RemitDataValues : public RemitValues {
  public:
    explicit RemitDataValues(const ExportRequest& request)
        : data_(request.store, request.index, request.store.size(), request.store.delims()),
          selector_(request.selector),
          store_(request.store) {}

    std::size_t claimCount() override { return clpCount(store_); }
    std::string claimValue(std::int64_t k, std::string_view name) override {
        return data_.claimField(k, name, selector_);
    }
    std::string transValue(std::string_view name) override { return data_.transField(name); }
    std::string lineValue(std::int64_t k, std::string_view name, std::int64_t line) override {
        return data_.lineField(k, name, line, selector_);
    }

  private:
    remit::RemitData data_;
    int selector_;
    const x12::SegmentStore& store_;
};

}  // namespace

std::unique_ptr<RemitValues> remitValues(const ExportRequest& request) {
    return std::make_unique<RemitDataValues>(request);
}

}  // namespace edi::exports
