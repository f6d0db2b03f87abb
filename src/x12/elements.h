#pragma once
// Element and piece access on segment texts. Positions count from 1; anything past the end is the empty text.
#include <cstddef>
#include <string_view>

namespace edi::x12 {

// Piece n (n >= 1) of `text` split at every `sep`; "" when there are fewer pieces (CTL39400AG, CTL39400AX).
inline std::string_view piece(std::string_view text, char sep, std::size_t n) {
    if (n == 0) return {};
    std::size_t start = 0;
    for (std::size_t i = 1; i < n; ++i) {
        std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) return {};
        start = at + 1;
    }
    std::size_t end = text.find(sep, start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Element n (n >= 1) of a segment text: the piece after the identifier, untrimmed (CTL39400G).
inline std::string_view element(std::string_view segText, std::size_t n, char elementSep) {
    return n == 0 ? std::string_view{} : piece(segText, elementSep, n + 1);
}

// 1 plus the number of separators among the text's characters 1 to length - 1 (CTL39400F, CTL39401B).
inline std::size_t pieceCount(std::string_view text, char sep) {
    std::size_t count = 1;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) count += text[i] == sep;
    return count;
}

}  // namespace edi::x12
