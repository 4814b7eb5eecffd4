#include "entry/field_editor.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "calc/commit.h"
#include "calc/field_rules.h"
#include "calc/recalculate.h"
#include "console/console_output.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "form/main_screen.h"
#include "model/number_scan.h"
#include "model/utf8_text.h"

namespace {

// The prompts are printed from the table, where the compiler cannot match
// them with their arguments. Each ends with the one conversion its field's
// form passes a value to, in brackets.
constexpr const char* PROMPT_ENDS[] = {"(%s) : ", "(%d-%d) : ", "(%.2f) : ", "(%d) : "};

constexpr bool fields_fit_their_forms() {
    for (FieldId field = 0; field < FIELD_COUNT; ++field) {
        std::string_view prompt = WORKSHEET_FIELDS[field].prompt;
        std::string_view end = PROMPT_ENDS[WORKSHEET_FIELDS[field].form];
        if (!prompt.ends_with(end) || prompt.find('%') != prompt.size() - end.size() + 1) {
            return false;
        }
    }
    return true;
}
static_assert(fields_fit_their_forms(), "a field's prompt does not fit its form");

void print_field_prompt(const LoanWorksheet& ws, FieldId id) {
    const WorksheetField& field = WORKSHEET_FIELDS[id];
    const char* prompt = field.prompt;
    switch (field.form) {
        case SCAN_LINE:
            console_write(prompt, ws.title);
            break;
        case SCAN_DATE: {
            YearMonth date = decode_month_index(ws.*field.whole);
            console_write(prompt, date.month, date.year);
            break;
        }
        case SCAN_FLOAT:
            console_write(prompt, static_cast<double>(ws.*field.real));
            break;
        case SCAN_INTEGER:
            console_write(prompt, ws.*field.whole);
            break;
    }
}

// Why a line that held no number for `form` was refused: a whole number or
// a float out of range is told apart from text that is no number at all.
Refusal unconverted(const char* text, ScanForm form) {
    if (form == SCAN_DATE) return REFUSAL_NOT_A_DATE;
    const char* at = text;
    while (is_scan_space(*at)) ++at;
    if (*at == '-' || *at == '+') ++at;
    const bool numeric = (*at >= '0' && *at <= '9') || (*at == '.' && at[1] >= '0' && at[1] <= '9');
    if (!numeric) return REFUSAL_NOT_A_NUMBER;
    return form == SCAN_INTEGER ? REFUSAL_BEYOND_16_BITS : REFUSAL_BEYOND_FLOAT;
}

// Why a line cannot be a title.
Refusal title_refusal(std::string_view line) {
    TextMeasure title = measure_text(line);
    if (!title.printable) return REFUSAL_TITLE_UNPRINTABLE;
    if (title.visible > static_cast<std::size_t>(TITLE_MAX_CHARS) ||
        line.size() > TITLE_MAX_BYTES) {
        return REFUSAL_TITLE_TOO_LONG;
    }
    if (title.columns > TITLE_MAX_COLUMNS) return REFUSAL_TITLE_TOO_WIDE;
    return REFUSAL_TITLE_BARE_MARK;
}

}  // namespace

Refusal convert_typed_line(std::string_view line, ScanForm form, FieldValue& value) {
    // The scans read a terminated copy; a NUL inside the line ends it, as it
    // would end any number there.
    char text[TYPED_LINE_CAPACITY];
    std::ptrdiff_t length = drop_digit_grouping(line, text, sizeof text);
    if (length < 0) {
        std::size_t characters = 0;
        for (char ch : line) characters += ch != ',' ? 1 : 0;
        return characters > LINE_MAX_CHARS ? REFUSAL_LINE_TOO_LONG : REFUSAL_GROUPING;
    }
    if (static_cast<std::size_t>(length) > LINE_MAX_CHARS) return REFUSAL_LINE_TOO_LONG;
    const char* at = text;
    bool converted = false;
    switch (form) {
        case SCAN_DATE:
            converted = scan_month_year(at, value.month, value.year);
            break;
        case SCAN_FLOAT:
            converted = scan_float(at, value.x);
            break;
        case SCAN_INTEGER:
            converted = scan_int16(at, value.n);
            break;
        case SCAN_LINE:
            break;
    }
    return converted ? REFUSAL_NONE : unconverted(text, form);
}

namespace {

// One typed line taken on a copy of the worksheet: the outcome, the copy
// with the entry (or an adjustment that stands) in it, and, where the check
// of a value stored recalculated it, that recalculation.
struct Entry {
    EntryOutcome outcome;
    LoanWorksheet edited;
    bool checked = false;  // `recalculated` holds the recalculation of `edited`
    LoanWorksheet recalculated;
};

Entry try_entry(const LoanWorksheet& ws, FieldId field, std::string_view line) {
    Entry entry{{}, ws, false, ws};
    if (field < 0 || field >= FIELD_COUNT) return entry;
    // An empty reply, or one that begins with a blank, keeps the value.
    if (line.empty() || line.front() == ' ') return entry;

    if (WORKSHEET_FIELDS[field].form == SCAN_LINE) {
        // The title is also a file name: a longer one is refused, not cut.
        if (!title_fits(line)) {
            entry.outcome = {false, title_refusal(line)};
            return entry;
        }
        std::memcpy(entry.edited.title, line.data(), line.size());
        entry.edited.title[line.size()] = '\0';
        entry.outcome = {true, REFUSAL_NONE};
        return entry;
    }

    FieldValue value;
    Refusal refusal = convert_typed_line(line, WORKSHEET_FIELDS[field].form, value);
    if (refusal != REFUSAL_NONE) {
        entry.outcome = {false, refusal};
        return entry;
    }

    LoanWorksheet edited = ws;
    refusal = take_field_value(edited, field, value, VALUE_TYPED);
    const bool stored = refusal == REFUSAL_NONE;
    if (!stored && edited.purchase_price == ws.purchase_price) {
        entry.outcome = {false, refusal};
        return entry;
    }
    // A value whose recalculation would not fit the worksheet (a count or a
    // date beyond 16 bits, a result too wide for the screen) is refused
    // before anything changes, and so is an adjustment that would stand
    // alone.
    LoanWorksheet trial = edited;
    const Refusal recalculation = recalculate_or_refuse(trial, field);
    if (recalculation != REFUSAL_NONE) {
        entry.outcome = {false, stored ? recalculation : refusal};
        return entry;
    }
    if (!stored) {
        entry.edited.purchase_price = edited.purchase_price;  // an adjustment stands
        entry.outcome = {false, refusal};
        return entry;
    }
    entry.edited = edited;
    entry.checked = true;
    entry.recalculated = trial;
    entry.outcome = {true, REFUSAL_NONE};
    return entry;
}

// The worksheet with the entry taken and the field recalculated, and why
// that recalculation was refused (REFUSAL_NONE when it was taken).
struct FieldEdit {
    LoanWorksheet candidate;
    Refusal recalculation = REFUSAL_NONE;
};

// The edit of `field` of `ws` from the typed `line`, or from none: the entry
// taken on a copy, then the field recalculated whether or not a value was
// stored. A refused line leaves its reason in `reason`.

FieldEdit edit_of(const LoanWorksheet& ws, FieldId field, const char* line, ReasonLine& reason) {
    Entry entry{{}, ws, false, ws};
    if (line != nullptr) {
        const std::string_view typed(line, std::strlen(line));
        entry = try_entry(ws, field, typed);
        set_refusal_reason(reason, entry.outcome.refusal, entry.edited, typed);
    }
    // A value stored was recalculated when it was checked.
    if (entry.checked) return {entry.recalculated, REFUSAL_NONE};
    // A refused value leaves the field as it was, and the field is
    // recalculated all the same.
    FieldEdit edit{entry.edited, REFUSAL_NONE};
    edit.recalculation = recalculate_or_refuse(edit.candidate, field);
    return edit;
}

void print_prompt(const Analysis& analysis, std::int16_t field) {
    print_field_prompt(analysis.ws, field);
}

Refusal too_long_for(std::int16_t field) {
    return field == FIELD_TITLE ? REFUSAL_TITLE_TOO_LONG : REFUSAL_LINE_TOO_LONG;
}

// A refused recalculation changes nothing, nor does a change that would
// leave a rate change of the plan unable to work; row 24 says why.
void take_line(Analysis& analysis, AnalysisResults& results, std::int16_t& field, const char* line,
               ReasonLine& reason) {
    const FieldEdit edit = edit_of(analysis.ws, field, line, reason);
    const RateCheck check = commit_worksheet(analysis, results, edit.candidate);
    set_change_reason(reason, edit.recalculation, edit.candidate, check);
}

}  // namespace

void set_rate_check_reason(ReasonLine& reason, const RateCheck& check) {
    if (check.problem == RATE_PROBLEM_NONE) return;
    char text[128];
    describe_rate_check(text, sizeof text, check);
    set_reason(reason, "%s", text);
}

void set_change_reason(ReasonLine& reason, Refusal recalculation, const LoanWorksheet& ws,
                       const RateCheck& check) {
    if (!has_reason(reason)) set_refusal_reason(reason, recalculation, ws, {});
    if (!has_reason(reason)) set_rate_check_reason(reason, check);
}

EntryOutcome take_field_entry(LoanWorksheet& ws, FieldId field, std::string_view line) {
    const Entry entry = try_entry(ws, field, line);
    ws = entry.edited;
    return entry.outcome;
}

bool enter_field_value(LoanWorksheet& ws, FieldId field, std::string_view line) {
    return take_field_entry(ws, field, line).stored;
}

const FormFields WORKSHEET_FORM = {WORKSHEET_CELLS, print_prompt, too_long_for, take_line};

LoanWorksheet enter_new_loan(const LoanWorksheet& ws, ReasonLine& reason) {
    Analysis loan{ws, no_plan(ws)};
    // The title is taken as typed, without a recalculation.
    char line[TYPED_LINE_CAPACITY];
    if (read_form_line(WORKSHEET_FORM, loan, FIELD_TITLE, reason, line)) {
        const std::string_view typed(line, std::strlen(line));
        const Entry entry = try_entry(loan.ws, FIELD_TITLE, typed);
        set_refusal_reason(reason, entry.outcome.refusal, entry.edited, typed);
        loan.ws = entry.edited;
    }
    // The new loan is committed whole by the caller: these are not kept.
    AnalysisResults results{};
    for (FieldId field = FIELD_FIRST_PAYMENT; field <= FIELD_ANNUAL_RATE; ++field) {
        // As after a change: a refused recalculation changes nothing.
        edit_form_field(WORKSHEET_FORM, loan, results, field, reason);
    }
    return loan.ws;
}
