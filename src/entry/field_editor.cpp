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

// How a field is read from the typed line, and so how its value is shown.
enum ScanForm : std::uint8_t {
    SCAN_LINE,     // the title: the line itself; shown with "%s"
    SCAN_DATE,     // "%d-%d": month, then year; shown the same way
    SCAN_FLOAT,    // "%f"; shown with "%.2f"
    SCAN_INTEGER,  // "%d", 16 bits; shown the same way
};

struct FieldForm {
    ScanForm form;
    const char* prompt;                  // shows the current value
    float LoanWorksheet::*real;          // the member of a SCAN_FLOAT field
    std::int16_t LoanWorksheet::*whole;  // the member of a SCAN_INTEGER or SCAN_DATE field
};

// By FieldId.
constexpr FieldForm FIELD_FORMS[FIELD_COUNT] = {
    {SCAN_LINE, "Enter analysis title (10 char max) (%s) : ", nullptr, nullptr},
    {SCAN_DATE, "Enter first payment date (%d-%d) : ", nullptr, &LoanWorksheet::first_payment},
    {SCAN_FLOAT, "Enter purchase price (af + dp) (%.2f) : ", &LoanWorksheet::purchase_price,
     nullptr},
    {SCAN_FLOAT, "Enter down payment (%.2f) : ", &LoanWorksheet::down_payment, nullptr},
    {SCAN_INTEGER, "Enter the length of loan in months (%d) : ", nullptr,
     &LoanWorksheet::term_months},
    {SCAN_FLOAT, "Enter annual interest percentage rate (%.2f) : ", &LoanWorksheet::annual_rate,
     nullptr},
    {SCAN_FLOAT, "Enter balloon due in years (%.2f) : ", &LoanWorksheet::balloon_years, nullptr},
    {SCAN_INTEGER, "Enter total number of payments paid (%d) : ", nullptr,
     &LoanWorksheet::payments_paid},
    {SCAN_FLOAT, "Enter remaining monthly payment amount (%.2f) : ",
     &LoanWorksheet::remaining_payment, nullptr},
    {SCAN_INTEGER, "Enter loan year to calculate interest (%d) : ", nullptr,
     &LoanWorksheet::interest_year},
    {SCAN_DATE, "Enter last payment date (%d-%d) : ", nullptr, &LoanWorksheet::last_payment},
    {SCAN_FLOAT, "Enter amount to finance. (%.2f) : ", &LoanWorksheet::amount_financed, nullptr},
    {SCAN_FLOAT, "Enter down payment percentage of purchase price (%.2f) : ",
     &LoanWorksheet::percent_down, nullptr},
    {SCAN_FLOAT, "Enter the length of loan in years (%.2f) : ", &LoanWorksheet::term_years,
     nullptr},
    {SCAN_FLOAT, "Enter monthly payment for loan. (%.2f) : ", &LoanWorksheet::monthly_payment,
     nullptr},
};

// The prompts are printed from the table, where the compiler cannot match
// them with their arguments. Each ends with the one conversion its form
// passes a value to, in brackets; each form has the member it reads and stores.
constexpr const char* PROMPT_ENDS[] = {"(%s) : ", "(%d-%d) : ", "(%.2f) : ", "(%d) : "};

constexpr bool fields_fit_their_forms() {
    for (const FieldForm& field : FIELD_FORMS) {
        std::string_view prompt = field.prompt;
        std::string_view end = PROMPT_ENDS[field.form];
        if (!prompt.ends_with(end) || prompt.find('%') != prompt.size() - end.size() + 1) {
            return false;
        }
        if ((field.real != nullptr) != (field.form == SCAN_FLOAT)) return false;
        bool whole = field.form == SCAN_INTEGER || field.form == SCAN_DATE;
        if ((field.whole != nullptr) != whole) return false;
    }
    return true;
}
static_assert(fields_fit_their_forms(), "a field's prompt or member does not fit its form");

void print_field_prompt(const LoanWorksheet& ws, const FieldForm& field) {
    switch (field.form) {
        case SCAN_LINE:
            std::printf(field.prompt, ws.title);
            break;
        case SCAN_DATE: {
            YearMonth date = decode_month_index(ws.*field.whole);
            std::printf(field.prompt, date.month, date.year);
            break;
        }
        case SCAN_FLOAT:
            std::printf(field.prompt, static_cast<double>(ws.*field.real));
            break;
        case SCAN_INTEGER:
            std::printf(field.prompt, ws.*field.whole);
            break;
    }
}

bool convert_value(std::string_view line, ScanForm form, FieldValue& value) {
    // The scans read a terminated copy; a NUL inside the line ends it, as it
    // would end any number there.
    char text[TYPED_LINE_CAPACITY];
    std::ptrdiff_t length = drop_digit_grouping(line, text, sizeof text);
    if (length < 0 || static_cast<std::size_t>(length) > LINE_MAX_CHARS) return false;
    const char* at = text;
    switch (form) {
        case SCAN_DATE:
            return scan_month_year(at, value.month, value.year);
        case SCAN_FLOAT:
            return scan_float(at, value.x);
        case SCAN_INTEGER:
            return scan_int16(at, value.n);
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

// A typed date needs a month and a year above 0, and must be a MonthIndex:
// y * 12 + m is formed where it cannot wrap.
bool typed_month_index(const FieldValue& value, MonthIndex& index) {
    if (!(value.month > 0) || !(value.year > 0)) return false;
    int months = value.year * 12 + value.month;
    if (months > INT16_MAX) return false;
    index = static_cast<MonthIndex>(months);
    return true;
}

// The field's adjustment and its checks in order, on `ws`. The adjustments
// of the down payment and the amount financed are made before the checks and
// stay when a check then fails. A date's `index` has passed its own checks.
bool passes_field_rule(LoanWorksheet& ws, FieldId field, const FieldValue& value,
                       MonthIndex index) {
    const float x = value.x;
    const std::int16_t n = value.n;
    switch (field) {
        case FIELD_FIRST_PAYMENT:
            return true;
        case FIELD_PURCHASE_PRICE:
            return x > 0;
        case FIELD_DOWN_PAYMENT:
            if (!(ws.purchase_price > 0)) adjust_price(ws, x, ws.amount_financed);
            return x >= 0 && x <= ws.purchase_price;
        case FIELD_TERM_MONTHS:
            return n > 0;
        case FIELD_ANNUAL_RATE:
            return x >= 0;
        case FIELD_BALLOON_YEARS:
            return x <= ws.term_years;
        case FIELD_PAYMENTS_PAID:
            return n >= 0 && n <= ws.term_months;
        case FIELD_REMAINING_PAYMENT:
            // The typed payment against the unrounded interest: an entry equal
            // to the interest in single precision may still lie above it.
            return x > month_interest(ws.remaining_balance, ws.annual_rate) &&
                   x <= ws.remaining_balance;
        case FIELD_INTEREST_YEAR:
            return n >= decode_month_index(ws.first_payment).year &&
                   n <= decode_month_index(ws.last_payment).year;
        case FIELD_LAST_PAYMENT:
            return index >= ws.first_payment;
        case FIELD_AMOUNT_FINANCED:
            if (!(ws.purchase_price > x)) adjust_price(ws, x, ws.down_payment);
            return x >= 0 && x <= ws.purchase_price;
        case FIELD_PERCENT_DOWN:
            return ws.purchase_price > 0 && x >= 0 && x <= PERCENT_SCALE;
        case FIELD_TERM_YEARS:
            // Single-precision 0.08 lies below the double 0.08 and so fails.
            return x > MIN_TERM_YEARS;
        case FIELD_MONTHLY_PAYMENT:
            // The bound is the interest on the remaining balance, even though
            // the payment is for the whole amount financed.
            return x > month_interest(ws.remaining_balance, ws.annual_rate) &&
                   x <= ws.amount_financed;
        default:
            return false;
    }
}

// The field's rule, then the store into its member, all on `ws`.
bool apply_typed_rule(LoanWorksheet& ws, FieldId field, const FieldValue& value) {
    const FieldForm& form = FIELD_FORMS[field];
    MonthIndex index = 0;
    if (form.form == SCAN_DATE && !typed_month_index(value, index)) return false;
    if (!passes_field_rule(ws, field, value, index)) return false;
    switch (form.form) {
        case SCAN_DATE:
            ws.*form.whole = index;
            break;
        case SCAN_FLOAT:
            ws.*form.real = value.x;
            break;
        case SCAN_INTEGER:
            ws.*form.whole = value.n;
            break;
        case SCAN_LINE:
            return false;
    }
    return true;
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

bool enter_field_value(LoanWorksheet& ws, FieldId field, std::string_view line) {
    if (field < 0 || field >= FIELD_COUNT) return false;
    if (line.empty() || line.front() == ' ') return false;

    if (FIELD_FORMS[field].form == SCAN_LINE) {
        // The title is also a file name: a longer one is refused, not cut.
        if (!title_fits(line)) return false;
        std::memcpy(ws.title, line.data(), line.size());
        ws.title[line.size()] = '\0';
        return true;
    }

    FieldValue value;
    if (!convert_value(line, FIELD_FORMS[field].form, value)) return false;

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
    print_field_prompt(ws, FIELD_FORMS[field]);

    // Room for a title of ten four-byte characters, or a number of 11
    // characters with its grouping commas, and a CR that a line from a file
    // may bring; a line that does not fit is too long anyway.
    char line[TYPED_LINE_CAPACITY];
    static_assert(sizeof line >= TITLE_MAX_BYTES + 2);
    bool too_long = false;
    if (!terminal_read_line(line, sizeof line, &too_long)) return;
    if (too_long) return;
    // A refused value leaves the field as it was; the caller recalculates either way.
    static_cast<void>(enter_field_value(ws, field, std::string_view(line, std::strlen(line))));
}

void enter_new_loan(LoanWorksheet& ws) {
    edit_field(ws, FIELD_TITLE);
    for (FieldId field = FIELD_FIRST_PAYMENT; field <= FIELD_ANNUAL_RATE; ++field) {
        edit_field(ws, field);
        // As after a change: the field is recalculated whether or not a value
        // was stored, and a refused recalculation changes nothing.
        static_cast<void>(recalculate(ws, field));
    }
}
