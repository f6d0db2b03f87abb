#include "exports/export_writer.h"
#include "remit/remit_fields.h"

namespace edi::exports {

namespace {

// The values of a loaded 835 through the remittance field model. A name of one level of the remittance fields gets
// nothing from the other two levels, so each field is read from its own level alone, by the name resolved once.
class RemitDataValues : public RemitValues {
  public:
    explicit RemitDataValues(const ExportRequest& request)
        : request_(request),
          data_(request.store, request.index, request.store.size(), request.store.delims()),
          selector_(request.selector) {}

    void prepare(const std::vector<std::string>& names) override {
        fields_.clear();
        fields_.reserve(names.size());
        for (const std::string& name : names) fields_.push_back(remit::remitFields().resolve(name));
    }
    RemitSources sourcesOf(std::size_t j) override {
        return {is(j, remit::FieldLevel::Claim), is(j, remit::FieldLevel::Transaction), is(j, remit::FieldLevel::Line)};
    }
    std::string claimValue(std::int64_t k, std::size_t j) override {
        return is(j, remit::FieldLevel::Claim) ? data_.field(k, fields_[j], 0, selector_) : std::string();
    }
    std::string transValue(std::size_t j) override {
        return is(j, remit::FieldLevel::Transaction) ? data_.field(1, fields_[j], 0, selector_) : std::string();
    }
    std::string lineValue(std::int64_t k, std::size_t j, std::int64_t line) override {
        return is(j, remit::FieldLevel::Line) ? data_.field(k, fields_[j], line, selector_) : std::string();
    }
    // The store is only read; every cache lives in the reader.
    std::unique_ptr<RemitValues> another() override { return std::make_unique<RemitDataValues>(request_); }

  private:
    bool is(std::size_t j, remit::FieldLevel level) const {
        return j < fields_.size() && fields_[j].row && fields_[j].group == static_cast<int>(level);
    }

    const ExportRequest& request_;
    remit::RemitData data_;
    int selector_;
    std::vector<fields::ResolvedField> fields_;
};

}  // namespace

std::unique_ptr<RemitValues> remitValues(const ExportRequest& request) {
    return std::make_unique<RemitDataValues>(request);
}

}  // namespace edi::exports
