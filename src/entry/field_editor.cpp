#include "entry/field_editor.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "calc/loan_math.h"
#include "calc/recalculate.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "entry/number_scan.h"

namespace {

// A typed line holds at most 11 characters, grouping commas not counted. A
// longer one is refused whole: cutting it would store a different number
// than the one typed.
constexpr std::size_t LINE_MAX_CHARS = 11;

// Room for a line of 11 characters with its grouping commas and a CR that a
// line from a file may bring; a line that does not fit is too long anyway.
constexpr std::size_t TYPED_LINE_CAPACITY = 64;

enum ScanForm : std::uint8_t {
    SCAN_LINE,     // the title: the line itself
    SCAN_DATE,     // "%d-%d": month, then year
    SCAN_FLOAT,    // "%f"
    SCAN_INTEGER,  // "%d", 16 bits
};

constexpr ScanForm FIELD_SCAN_FORMS[FIELD_COUNT] = {
    SCAN_LINE,  SCAN_DATE,  SCAN_FLOAT,   SCAN_FLOAT, SCAN_INTEGER,
    SCAN_FLOAT, SCAN_FLOAT, SCAN_INTEGER, SCAN_FLOAT, SCAN_INTEGER,
    SCAN_DATE,  SCAN_FLOAT, SCAN_FLOAT,   SCAN_FLOAT, SCAN_FLOAT,
};

bool convert_entry(std::string_view line, ScanForm form, FieldValue& entry) {
    // The scans read a terminated copy; a NUL inside the line ends it, as it
    // would end any number there.
    char text[TYPED_LINE_CAPACITY];
    std::ptrdiff_t length = drop_digit_grouping(line, text, sizeof text);
    if (length < 0 || static_cast<std::size_t>(length) > LINE_MAX_CHARS) return false;
    const char* at = text;
    switch (form) {
        case SCAN_DATE:
            return scan_month_year(at, entry.month, entry.year);
        case SCAN_FLOAT:
            return scan_float(at, entry.x);
        case SCAN_INTEGER:
            return scan_int16(at, entry.n);
        case SCAN_LINE:
            break;
    }
    return false;
}

// The price an adjustment makes: the entry plus another member, rounded to
// single precision where it is stored. It is made only where the price field
// would take it, finite and above 0: a negative down payment typed before any
// price would otherwise leave a negative price, on screen and in the file.
void adjust_price(LoanWorksheet& ws, float x, float other) {
    float sum = static_cast<float>(static_cast<long double>(x) + other);
    if (std::isfinite(sum) && sum > 0) ws.purchase_price = sum;
}

// Typed dates must be a MonthIndex; y * 12 + m is formed where it cannot wrap.
bool month_index_of(const FieldValue& entry, MonthIndex& index) {
    int value = entry.year * 12 + entry.month;
    if (value > INT16_MAX) return false;
    index = static_cast<MonthIndex>(value);
    return true;
}

// A file holds two decimals: a value that prints as `member` does was taken
// to be that member when it was written. A balloon at the end of a term of
// 5/12 years is written 0.42, above the term; one of 2815 months is written
// 234.58, below it, and would then fall due before the end.
float as_written_member(float x, float member) {
    char written[64];
    char shown[64];
    std::snprintf(written, sizeof written, "%.2f", static_cast<double>(x));
    std::snprintf(shown, sizeof shown, "%.2f", static_cast<double>(member));
    return std::strcmp(written, shown) == 0 ? member : x;
}

// The field's adjustment, its checks in order, and the store, all on `ws`.
// The adjustments of the down payment and the amount financed are made
// before the checks and stay when a check then fails.
bool apply_typed_rule(LoanWorksheet& ws, FieldId field, const FieldValue& e) {
    const float x = e.x;
    const std::int16_t n = e.n;
    MonthIndex index = 0;
    switch (field) {
        case FIELD_FIRST_PAYMENT:
            if (!(e.month > 0) || !(e.year > 0) || !month_index_of(e, index)) return false;
            ws.first_payment = index;
            return true;
        case FIELD_PURCHASE_PRICE:
            if (!(x > 0)) return false;
            ws.purchase_price = x;
            return true;
        case FIELD_DOWN_PAYMENT:
            if (!(ws.purchase_price > 0)) adjust_price(ws, x, ws.amount_financed);
            if (!(x >= 0) || !(x <= ws.purchase_price)) return false;
            ws.down_payment = x;
            return true;
        case FIELD_TERM_MONTHS:
            if (!(n > 0)) return false;
            ws.term_months = n;
            return true;
        case FIELD_ANNUAL_RATE:
            if (!(x >= 0)) return false;
            ws.annual_rate = x;
            return true;
        case FIELD_BALLOON_YEARS:
            if (!(x <= ws.term_years)) return false;
            ws.balloon_years = x;
            return true;
        case FIELD_PAYMENTS_PAID:
            if (!(n >= 0) || !(n <= ws.term_months)) return false;
            ws.payments_paid = n;
            return true;
        case FIELD_REMAINING_PAYMENT:
            // The typed payment against the unrounded interest: an entry equal
            // to the interest in single precision may still lie above it.
            if (!(x > month_interest(ws.remaining_balance, ws.annual_rate)) ||
                !(x <= ws.remaining_balance)) {
                return false;
            }
            ws.remaining_payment = x;
            return true;
        case FIELD_INTEREST_YEAR:
            if (!(n >= decode_month_index(ws.first_payment).year) ||
                !(n <= decode_month_index(ws.last_payment).year)) {
                return false;
            }
            ws.interest_year = n;
            return true;
        case FIELD_LAST_PAYMENT:
            if (!(e.month > 0) || !(e.year > 0) || !month_index_of(e, index)) return false;
            if (!(index >= ws.first_payment)) return false;
            ws.last_payment = index;
            return true;
        case FIELD_AMOUNT_FINANCED:
            if (!(ws.purchase_price > x)) adjust_price(ws, x, ws.down_payment);
            if (!(x >= 0) || !(x <= ws.purchase_price)) return false;
            ws.amount_financed = x;
            return true;
        case FIELD_PERCENT_DOWN:
            if (!(ws.purchase_price > 0) || !(x >= 0) || !(x <= PERCENT_SCALE)) return false;
            ws.percent_down = x;
            return true;
        case FIELD_TERM_YEARS:
            // Single-precision 0.08 lies below the double 0.08 and so fails.
            if (!(x > MIN_TERM_YEARS)) return false;
            ws.term_years = x;
            return true;
        case FIELD_MONTHLY_PAYMENT:
            // The bound is the interest on the remaining balance, even though
            // the payment is for the whole amount financed.
            if (!(x > month_interest(ws.remaining_balance, ws.annual_rate)) ||
                !(x <= ws.amount_financed)) {
                return false;
            }
            ws.monthly_payment = x;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool apply_field_rule(LoanWorksheet& ws, FieldId field, const FieldValue& value,
                      ValueSource source) {
    if (source == VALUE_TYPED) return apply_typed_rule(ws, field, value);
    FieldValue read = value;
    switch (field) {
        case FIELD_PURCHASE_PRICE:
            // No price yet: the file says so with 0.00, which the prompt would refuse.
            if (read.x == 0) {
                ws.purchase_price = 0;
                return true;
            }
            break;
        case FIELD_REMAINING_PAYMENT:
            // None, or one the recalculation cleared, is 0.00. The remaining
            // balance may have fallen below the payment since it was typed
            // (more payments made, a larger down payment), and the worksheet
            // keeps it so: only the month's interest bounds it here.
            if (read.x != 0 && !(read.x > month_interest(ws.remaining_balance, ws.annual_rate))) {
                return false;
            }
            ws.remaining_payment = read.x;
            return true;
        case FIELD_BALLOON_YEARS:
            read.x = as_written_member(read.x, ws.term_years);
            break;
        default:
            break;
    }
    return apply_typed_rule(ws, field, read);
}

namespace {

void print_field_prompt(const LoanWorksheet& ws, FieldId field) {
    YearMonth first = decode_month_index(ws.first_payment);
    YearMonth last = decode_month_index(ws.last_payment);
    switch (field) {
        case FIELD_TITLE:
            std::printf("Enter analysis title (10 char max) (%s) : ", ws.title);
            break;
        case FIELD_FIRST_PAYMENT:
            std::printf("Enter first payment date (%d-%d) : ", first.month, first.year);
            break;
        case FIELD_PURCHASE_PRICE:
            std::printf("Enter purchase price (af + dp) (%.2f) : ",
                        static_cast<double>(ws.purchase_price));
            break;
        case FIELD_DOWN_PAYMENT:
            std::printf("Enter down payment (%.2f) : ", static_cast<double>(ws.down_payment));
            break;
        case FIELD_TERM_MONTHS:
            std::printf("Enter the length of loan in months (%d) : ", ws.term_months);
            break;
        case FIELD_ANNUAL_RATE:
            std::printf("Enter annual interest percentage rate (%.2f) : ",
                        static_cast<double>(ws.annual_rate));
            break;
        case FIELD_BALLOON_YEARS:
            std::printf("Enter balloon due in years (%.2f) : ",
                        static_cast<double>(ws.balloon_years));
            break;
        case FIELD_PAYMENTS_PAID:
            std::printf("Enter total number of payments paid (%d) : ", ws.payments_paid);
            break;
        case FIELD_REMAINING_PAYMENT:
            std::printf("Enter remaining monthly payment amount (%.2f) : ",
                        static_cast<double>(ws.remaining_payment));
            break;
        case FIELD_INTEREST_YEAR:
            std::printf("Enter loan year to calculate interest (%d) : ", ws.interest_year);
            break;
        case FIELD_LAST_PAYMENT:
            std::printf("Enter last payment date (%d-%d) : ", last.month, last.year);
            break;
        case FIELD_AMOUNT_FINANCED:
            std::printf("Enter amount to finance. (%.2f) : ",
                        static_cast<double>(ws.amount_financed));
            break;
        case FIELD_PERCENT_DOWN:
            std::printf("Enter down payment percentage of purchase price (%.2f) : ",
                        static_cast<double>(ws.percent_down));
            break;
        case FIELD_TERM_YEARS:
            std::printf("Enter the length of loan in years (%.2f) : ",
                        static_cast<double>(ws.term_years));
            break;
        case FIELD_MONTHLY_PAYMENT:
            std::printf("Enter monthly payment for loan. (%.2f) : ",
                        static_cast<double>(ws.monthly_payment));
            break;
        default:
            break;
    }
}

}  // namespace

bool enter_field_value(LoanWorksheet& ws, FieldId field, std::string_view line) {
    if (field < 0 || field >= FIELD_COUNT) return false;
    if (line.empty() || line.front() == ' ') return false;

    if (field == FIELD_TITLE) {
        // The title is also a file name: a longer one is refused, not cut.
        if (line.size() > static_cast<std::size_t>(TITLE_MAX_CHARS)) return false;
        std::memcpy(ws.title, line.data(), line.size());
        ws.title[line.size()] = '\0';
        return true;
    }

    FieldValue value;
    if (!convert_entry(line, FIELD_SCAN_FORMS[field], value)) return false;

    LoanWorksheet edited = ws;
    const bool stored = apply_typed_rule(edited, field, value);
    if (!stored && edited.purchase_price == ws.purchase_price) return false;
    // A value whose recalculation would not fit the worksheet (a count or a
    // date beyond 16 bits, a result too wide for the screen) is refused
    // before anything changes, and so is an adjustment that would stand
    // alone. Only the edit itself is kept: the caller runs the recalculation
    // again.
    LoanWorksheet trial = edited;
    if (!recalculate(trial, field)) return false;
    if (!stored) {
        ws.purchase_price = edited.purchase_price;  // an adjustment stands
        return false;
    }
    ws = edited;
    return true;
}

void edit_field(LoanWorksheet& ws, FieldId field) {
    open_prompt_area();
    if (field < 0 || field >= FIELD_COUNT) return;
    std::printf("\n     ");
    print_field_prompt(ws, field);

    char line[TYPED_LINE_CAPACITY];
    bool too_long = false;
    if (!terminal_read_line(line, sizeof line, &too_long)) return;
    if (too_long) return;
    enter_field_value(ws, field, std::string_view(line, std::strlen(line)));
}

void enter_new_loan(LoanWorksheet& ws) {
    edit_field(ws, FIELD_TITLE);
    for (FieldId field = FIELD_FIRST_PAYMENT; field <= FIELD_ANNUAL_RATE; ++field) {
        edit_field(ws, field);
        recalculate(ws, field);
    }
}
