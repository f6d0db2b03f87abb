#pragma once
// Data files compiled into the program (everything under data/, addressed by its path below data/).
#include <string_view>

namespace edi {

// The bytes of the embedded file at `name` (for example "x12/dictionary.txt"); empty when there is none.
std::string_view resource(std::string_view name);

}  // namespace edi
