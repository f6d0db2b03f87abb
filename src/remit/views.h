#pragma once
// The readable texts of one claim payment: the claim detail view, the loop summary view and the explanation-of-
// benefits lines, built on the remittance field model. Each list ends with one empty entry, which outputs skip.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "remit/remit_fields.h"

namespace edi::remit {

// CTL39407E: the lines of claim n's detail view (view 1) or loop summary view (view 2) under counter `selector`.
std::vector<std::string> claimPaymentViewLines(RemitData& data, std::int64_t n, int selector, int view);
// CTL39407Y: the explanation-of-benefits lines of claim n under counter `selector`.
std::vector<std::string> eobLines(RemitData& data, std::int64_t n, int selector);

// The EOB's service-line header.
inline constexpr std::string_view kEobHeader =
    "Serv. Date  Proc  Mods          Billed   Allowed Deductable CoInsurance   CoPay   Adjusted     Paid     Other";

}  // namespace edi::remit
