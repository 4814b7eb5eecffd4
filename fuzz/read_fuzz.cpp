// Reading: the input is an analysis file given to the reader, which runs the
// nine recalculations as it goes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "file/analysis_reader.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoanWorksheet ws = first_screen_worksheet();
    std::FILE* source = size > 0 ? fmemopen(const_cast<std::uint8_t*>(data), size, "r")
                                 : std::fopen("/dev/null", "r");
    if (source == nullptr) return 0;
    static_cast<void>(read_analysis_from(ws, source));  // every worksheet is checked
    std::fclose(source);
    check_worksheet(ws);
    return 0;
}
