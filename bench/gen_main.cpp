// edi-gen: writes a generated X12 file of a given size (see bench/generators.h).
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "generators.h"

namespace {

// Prints the help text to stderr and returns 2, the exit status main gives for every malformed
// command line.
int usage() {
    std::fprintf(stderr,
                 "Usage: edi-gen 837p|835|277|271|hl7 SIZE OUT [--seed N]\n"
                 "\n"
                 "Writes a valid 5010 837P claim file, 835 remittance file, 277 claim status or 271 eligibility "
                 "response, or an\n"
                 "HL7 v2 message file, of about SIZE bytes to OUT.\n"
                 "SIZE is a number with an optional K, M or G suffix (powers of 1024), e.g. 500K, 10M, 100M, 1G.\n"
                 "The same kind, SIZE and seed always give the same bytes.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace edi::bench;
    // Only two shapes are accepted: kind, SIZE and OUT, or those three followed by one option and
    // its value.
    if (argc != 4 && argc != 6) return usage();
    const std::string_view kindText = argv[1];
    FileKind kind;
    if (kindText == "837p" || kindText == "837P")
        kind = FileKind::Claims837P;
    else if (kindText == "835")
        kind = FileKind::Remittance835;
    else if (kindText == "hl7" || kindText == "HL7")
        kind = FileKind::Hl7Messages;
    else if (kindText == "277")
        kind = FileKind::Status277;
    else if (kindText == "271")
        kind = FileKind::Eligibility271;
    else
        return usage();
    // parseSize rejects zero, unknown units and sizes above 64 GiB.
    const auto size = parseSize(argv[2]);
    if (!size) return usage();
    std::uint64_t seed = kDefaultSeed;
    if (argc == 6) {
        const std::string_view option = argv[4], value = argv[5];
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
        // The option must be exactly --seed and its value must be all digits: for "12x",
        // from_chars stops before the x, p falls short of the end and the command is rejected.
        if (option != "--seed" || ec != std::errc() || p != value.data() + value.size()) return usage();
    }
    const GenResult r = generate(kind, argv[3], *size, seed);
    // A failed generation exits with 1, apart from the 2 of a usage error.
    if (!r.ok) {
        std::fprintf(stderr, "edi-gen: %s\n", r.error.c_str());
        return 1;
    }
    // Prints the counts the generator filled in; for HL7 the claims figure is the number of
    // messages.
    std::printf("%s: %llu bytes, %llu segments, %llu claims, %llu service lines\n", argv[3],
                static_cast<unsigned long long>(r.bytes), static_cast<unsigned long long>(r.segments),
                static_cast<unsigned long long>(r.claims), static_cast<unsigned long long>(r.lines));
    return 0;
}
