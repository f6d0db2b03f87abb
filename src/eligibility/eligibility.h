#pragma once
// Eligibility inquiries and responses (270/271): subscriber-level, file-level and benefit-line fields (a field table
// read by the field-table engine from data/eligibility/field_table.tsv), the eligibility listing with the reject
// reasons of a rejected response, the eligibility data lines of one subscriber, and their screens.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "base/screen_model.h"
#include "fields/field_reader.h"
#include "fields/field_table.h"
#include "x12/segment_store.h"

namespace edi::eligibility {

// The 270/271 field table: subscriber-level (group 1), file-level (group 2) and benefit-line (group 3) fields.
const fields::FieldTable& eligibilityFields();

// CTL39412AA: number of HL rows whose HL03 is "22" among rows 1 to rowCount - 1.
std::size_t countSubscriberLevels(const x12::SegmentStore& store, std::size_t rowCount);

// The fields of a loaded 270 or 271: names are resolved once and evaluated by the engine.
class EligibilityData {
  public:
    // A reader over `store` and its item `index` (entry i is the first row of item i); rows from `rowCount` on are
    // never examined. The store and the index must outlive it.
    EligibilityData(const x12::SegmentStore& store, const std::vector<std::size_t>& index, std::size_t rowCount,
                    x12::Delims delims);

    // CTL39412AB: a subscriber-level field of `item`; "" for another name.
    std::string subscriberField(std::string_view name, std::int64_t item);
    // CTL39412AC: a file-level field; "" for another name and for a store of a single row.
    std::string fileField(std::string_view name);
    // CTL39412AE: benefit-line field `name` of benefit line k of `item`.
    std::string benefitField(std::string_view name, std::int64_t item, std::int64_t k);
    // CTL39412AF: a benefit-line field named with its line number ("AMOUNT2"); "" without a number above 0.
    std::string numberedBenefitField(std::string_view name, std::int64_t item);
    // Any field of the table: subscriber-level and benefit-line fields of `item`, or file-level fields.
    std::string field(std::string_view name, std::int64_t item);
    // CTL39412A: number of EB rows of the item.
    std::size_t benefitCount(std::int64_t item);
    // Number of subscriber levels.
    std::size_t subscriberCount() const { return subscribers_; }

    const x12::SegmentStore& store() const { return store_; }
    std::size_t rowCount() const { return rowCount_; }
    x12::Delims delims() const { return delims_; }

  private:
    const fields::ResolvedField& resolved(std::string_view name);

    const x12::SegmentStore& store_;
    std::size_t rowCount_;
    x12::Delims delims_;
    fields::FieldReader reader_;
    std::size_t subscribers_;
    std::map<std::string, fields::ResolvedField, std::less<>> names_;
    std::map<std::string, std::string, std::less<>> fileValues_;  // file-level values do not depend on the item
};

// The listing rows without their numbers: one subscriber name per item, "No Requests Detected" for a 270 without
// subscriber levels, the two reject reason rows for a 271 without them.
std::vector<std::string> listingRows(EligibilityData& data, std::string_view type);
// Row n as the browse shows it: number and blank before a subscriber's row (and "No Requests Detected"), two blanks
// before a reject reason row.
std::string browseRow(EligibilityData& data, const std::vector<std::string>& rows, std::size_t n);
// CTL39412E: the eligibility data lines of `item` for transaction type `type` ("270" or "271").
std::vector<std::string> eligibilityDataLines(EligibilityData& data, std::int64_t item, std::string_view type);

// The eligibility data dialog (" Eligibility Data ").
class EligibilityDataScreen : public ScreenModel {
  public:
    EligibilityDataScreen(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    std::string title() const override { return " Eligibility Data "; }
    std::string heading() const override { return "Eligibility Data Detail"; }
    std::size_t lineCount() const override { return lines_.size(); }
    std::string line(std::size_t i) const override { return i >= 1 && i <= lines_.size() ? lines_[i - 1] : ""; }
    std::size_t current() const override { return lines_.empty() ? 0 : current_; }
    void setCurrent(std::size_t i) override { current_ = i; }
    enum Button { Print, Exit };
    std::vector<ScreenButton> buttons() const override { return {{Print, "Print"}, {Exit, "Exit"}}; }
    ScreenAction press(int button, Platform& port) override;
    int cancelButton() const override { return Exit; }

  private:
    std::vector<std::string> lines_;
    std::size_t current_ = 1;
};

// The eligibility listing dialog ("View X12 " + transaction type).
class EligibilityListingScreen : public ScreenModel {
  public:
    EligibilityListingScreen(EligibilityData& data, std::string type, std::string file);
    std::string title() const override { return "View X12 " + type_; }
    std::string heading() const override { return type_ == "270" ? "Eligibility Request" : "Eligibility Response"; }
    std::size_t lineCount() const override { return rows_.size(); }
    std::string line(std::size_t i) const override { return browseRow(data_, rows_, i); }
    std::size_t current() const override { return rows_.empty() ? 0 : current_; }
    void setCurrent(std::size_t i) override { current_ = i; }
    enum Button { Select, ViewData, Exit };
    std::vector<ScreenButton> buttons() const override {
        return {{Select, "Select"}, {ViewData, "View Data"}, {Exit, "Exit"}};
    }
    ScreenAction press(int button, Platform& port) override;
    ScreenAction activate(Platform& port) override { return press(Select, port); }
    int cancelButton() const override { return Exit; }

    const std::vector<std::string>& rows() const { return rows_; }

  private:
    EligibilityData& data_;
    std::string type_, file_;
    std::vector<std::string> rows_;
    std::size_t current_ = 1;
};

// CTLD39412: runs the eligibility listing over `store` (item index `index`) of transaction type `type`.
void eligibilityListing(Platform& port, const x12::SegmentStore& store, const std::vector<std::size_t>& index,
                        x12::Delims delims, const std::string& type, const std::string& file);
// CTLD39423: runs the eligibility data dialog of `item`.
void showEligibilityData(Platform& port, EligibilityData& data, std::int64_t item, std::string_view type);

}  // namespace edi::eligibility
