#pragma once
// Queries over a segment store: counts and positions of interchanges, sets and hierarchy levels, envelope values,
// header fields, the item index, and the stores derived by cutting out one interchange or set or merging sets.
// Queries examine rows 1 to n - 1: the last row, the IEA of a complete file, is not examined.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "x12/segment_store.h"

namespace edi::x12 {

// CTL39400AA: number of rows of a kind: "ISA" and "ST" (identifier exactly), "HL" (HL03 "22"), "NM185" (NM101 "85").
std::size_t countRowsOfKind(const SegmentStore& store, std::string_view kind);

// countRowsOfKind's counts of "ISA" and "ST" together, in one pass over the rows (on several threads for a large
// store).
struct EnvelopeCounts {
    std::size_t interchanges = 0;
    std::size_t sets = 0;
};
EnvelopeCounts envelopeCounts(const SegmentStore& store);
// CTL39400AZ: row number of the k-th row of that kind; 0 when there are fewer.
std::size_t nthRowOfKind(const SegmentStore& store, std::string_view kind, std::size_t k);
// CTL39400AN: number of HL rows whose HL03 is "20" (mode 1) or "22" (mode 2).
std::size_t countHierarchyLevels(const SegmentStore& store, int mode);
// CTL39400AD: stored position of the k-th subscriber HL (mode 1), of the k-th CLP (mode 2), of the last HL (mode 3).
std::int64_t itemPosition(const SegmentStore& store, std::size_t k, int mode);
// CTL39400AB: envelope value `what` (1 ST01, 2 ISA13, 3 ST03, 4 version, 10 subscriber name, 11 submitter name)
// within the k-th range of `anchor` rows ("ISA" or "ST").
std::string envelopeValue(const SegmentStore& store, std::size_t k, int what, std::string_view anchor);
// CTL39400AM: a header field by name, from the rows before the first HL.
std::string headerFieldValue(const SegmentStore& store, std::string_view name);
// CTL39400C: the item index over numbering field 1 (file_item), 2 (set_item) or 3 (ichg_item).
std::vector<std::size_t> buildItemIndex(const SegmentStore& store, int field);

// CTL39405A: a new store of the rows of the k-th interchange.
SegmentStore cutInterchange(const SegmentStore& store, std::size_t k);
// CTL39424A: a new store holding the k-th transaction set inside an envelope, its items renumbered.
SegmentStore cutTransactionSet(const SegmentStore& store, std::size_t k);
// Every interchange of `store` as cutInterchange cuts it, handed to `visit` in order (k from 1): one pass over the
// store for all of them instead of one per interchange.
void forEachInterchange(const SegmentStore& store,
                        const std::function<void(std::size_t k, const SegmentStore& interchange)>& visit);
// Every transaction set of `store` as cutTransactionSet cuts it, handed to `visit` in order (k from 1): one pass
// over the store for all of them instead of one per set.
void forEachTransactionSet(const SegmentStore& store,
                           const std::function<void(std::size_t k, const SegmentStore& set)>& visit);
// CTL39400AH: a new store holding all transaction sets as one, items numbered 1, 2, 3 ... across the sets.
SegmentStore mergeTransactionSets(const SegmentStore& store, std::size_t sets);

// CTL39400AF: formats an amount ("$": two decimals) or a date ("D": CCYYMMDD as MM/DD/CCYY).
std::string formatAmountOrDate(std::string_view text, std::string_view format);
// CTL39400AE: field n (1 to 4) of a comma-separated text.
std::string commaField(std::string_view text, std::size_t n);
// CTL39400AT: the text before the first ".".
std::string textBeforeDot(std::string_view text);
// CTL39400AS: true when the text contains ".".
bool containsDot(std::string_view text);
// CTL39400AW: part 0, 1 or 2 of a text split at ".".
std::string dotPart(std::string_view text, std::size_t part);
// CTL39400AI: the text after the first carriage return.
std::string textAfterFirstCr(std::string_view text);

// The interchange choice (CTLD39405) as a screen model: its lines and the store of a chosen line.
struct InterchangeChoice {
    // One line per ISA: ST01, ST03 of the first set after it and ISA13; {"Error"} when there is no ISA.
    static std::vector<std::string> lines(const SegmentStore& store);
    // "Select Batch" on line `k` (1-based): the cut interchange.
    static SegmentStore select(const SegmentStore& store, std::size_t k) { return cutInterchange(store, k); }
};

// The transaction set choice (CTLD39424) as a screen model.
struct SetChoice {
    // One line per ST: ST01, ST03 and the submitter name; {"Error"} when there is no ST.
    static std::vector<std::string> lines(const SegmentStore& store);
    // "Select Set" on line `k` (1-based): the cut set.
    static SegmentStore select(const SegmentStore& store, std::size_t k) { return cutTransactionSet(store, k); }
};

}  // namespace edi::x12
