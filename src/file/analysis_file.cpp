#include "file/analysis_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "calc/recalculate.h"
#include "console/input.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "model/text_output.h"
#include "reports/amortization.h"
#include "reports/graph.h"

namespace {

// Room for far more than a name of TITLE_MAX_CHARS characters, so that an
// over-long reply is seen as such and refused rather than cut.
constexpr std::size_t NAME_REPLY_CAPACITY = 256;

// As many symbolic links as the kernel itself follows before giving up.
constexpr int LINK_HOPS_MAX = 40;

// ---------------------------------------------------------------- prompts

bool ask_file_name(LoanWorksheet& ws, bool saving, char* reply, std::size_t capacity) {
    open_prompt_area();
    std::printf("\n     ");
    if (saving) {
        std::printf("Enter analysis file to save (10 char max) (%s) : ", ws.title);
    } else {
        std::printf("Enter analysis file to read (10 char max) (%s) : ", ws.title);
    }
    bool too_long = false;
    if (!terminal_read_line(reply, capacity, &too_long)) reply[0] = '\0';
    return take_name_reply(ws, reply, too_long);
}

// The command loop redraws the main screen as soon as the command returns,
// which would wipe the message at once: it stays until Enter.
void hold_message() {
    std::printf("     Press [Enter] to return to main screen... ");
    read_reply();
}

void show_save_failure(FileOutcome outcome, const char* name) {
    if (outcome == FILE_CANNOT_WRITE) {
        std::printf("\n %%ERROR : Cannot write %s\n", name);
    } else {
        std::printf("\n %%ERROR : Cannot open %s \n", name);
    }
    hold_message();
}

void show_read_failure(const char* name) {
    std::printf("\n %%ERROR : Cannot open %s\n", name);
    hold_message();
}

// ---------------------------------------------------------------- saving

// Follows symbolic links from `name` to the path that is finally written, so
// that a save replaces the file a link points to and leaves the link. False
// when no such path can be worked out: a loop of links, a path too long, a
// component that is not a folder.
bool resolve_target(const char* name, char* path, std::size_t capacity, struct stat* found,
                    bool* exists) {
    std::size_t length = std::strlen(name);
    if (length == 0 || length >= capacity) return false;
    std::memcpy(path, name, length + 1);
    for (int hop = 0; hop <= LINK_HOPS_MAX; ++hop) {
        if (lstat(path, found) != 0) {
            *exists = false;
            return errno == ENOENT;  // a new file; a missing folder shows when it is created
        }
        if (!S_ISLNK(found->st_mode)) {
            *exists = true;
            return true;
        }
        char link[PATH_MAX];
        ssize_t link_length = readlink(path, link, sizeof link - 1);
        if (link_length < 0) return false;
        link[link_length] = '\0';
        // A relative link is relative to the folder that holds it.
        const char* slash = link[0] == '/' ? nullptr : std::strrchr(path, '/');
        std::size_t folder_length =
            slash == nullptr ? 0 : static_cast<std::size_t>(slash - path + 1);
        if (folder_length + static_cast<std::size_t>(link_length) >= capacity) return false;
        std::memcpy(path + folder_length, link, static_cast<std::size_t>(link_length) + 1);
    }
    return false;
}

// Flushes and closes `file` after `writer` has run; false when any of it failed.
bool finish_stream(std::FILE* file, bool written, bool to_disk) {
    bool ok = written;
    if (std::fflush(file) != 0 || std::ferror(file)) ok = false;
    if (ok && to_disk && fsync(fileno(file)) != 0) ok = false;
    if (std::fclose(file) != 0) ok = false;
    return ok;
}

// Devices and FIFOs cannot be replaced by a rename: they are written where they are.
FileOutcome save_in_place(const LoanWorksheet& ws, const char* path, CalendarDate date,
                          AnalysisWriter writer) {
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) return FILE_CANNOT_OPEN;
    bool written = writer(ws, file, date);
    return finish_stream(file, written, false) ? FILE_DONE : FILE_CANNOT_WRITE;
}

// Makes the rename itself last; a failure here cannot undo a complete save.
void sync_folder(const char* path) {
    char folder[PATH_MAX];
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        std::strcpy(folder, ".");
    } else {
        std::size_t length = slash == path ? 1 : static_cast<std::size_t>(slash - path);
        std::memcpy(folder, path, length);
        folder[length] = '\0';
    }
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

FileOutcome save_replacing(const LoanWorksheet& ws, const char* path, mode_t mode,
                           CalendarDate date, AnalysisWriter writer) {
    // The temporary file stands beside the target, so the rename stays within
    // one filesystem and is atomic.
    const char* slash = std::strrchr(path, '/');
    std::size_t folder_length = slash == nullptr ? 0 : static_cast<std::size_t>(slash - path + 1);
    const char* base = path + folder_length;
    if (*base == '\0') return FILE_CANNOT_OPEN;
    char temporary[PATH_MAX];
    int length = std::snprintf(temporary, sizeof temporary, "%.*s.%s.XXXXXX",
                               static_cast<int>(folder_length), path, base);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof temporary) return FILE_CANNOT_OPEN;

    int fd = mkstemp(temporary);
    if (fd < 0) return FILE_CANNOT_OPEN;
    std::FILE* file = fchmod(fd, mode) == 0 ? fdopen(fd, "w") : nullptr;
    if (file == nullptr) {
        close(fd);
        unlink(temporary);
        return FILE_CANNOT_WRITE;
    }
    // The file goes out in a few large writes rather than hundreds of small
    // ones; the buffer outlives the stream, which is closed below.
    char buffer[FILE_BUFFER_BYTES];
    std::setvbuf(file, buffer, _IOFBF, sizeof buffer);
    bool written = writer(ws, file, date);
    if (!finish_stream(file, written, true) || std::rename(temporary, path) != 0) {
        unlink(temporary);
        return FILE_CANNOT_WRITE;
    }
    sync_folder(path);
    return FILE_DONE;
}

// ---------------------------------------------------------------- reading

enum ValueKind : std::int16_t { VALUE_DATE, VALUE_FLOAT, VALUE_COUNT };

// One of the nine lines read back: the text in front of its value (blanks in
// it match any run of white space, also none), the member it fills and the
// field recalculated after it.
struct ReadLine {
    std::int16_t line;  // counted from 1
    const char* label;
    FieldId field;
    ValueKind kind;
    float LoanWorksheet::*float_member;
    std::int16_t LoanWorksheet::*count_member;
};

constexpr ReadLine READ_LINES[] = {
    {7, "     First Payment Date [ ] ", FIELD_FIRST_PAYMENT, VALUE_DATE, nullptr, nullptr},
    {9, "     Purchase Price     [ ] ", FIELD_PURCHASE_PRICE, VALUE_FLOAT,
     &LoanWorksheet::purchase_price, nullptr},
    {10, "     Down Payment       [ ] ", FIELD_DOWN_PAYMENT, VALUE_FLOAT,
     &LoanWorksheet::down_payment, nullptr},
    {12, "     Loan Term (Months) [ ] ", FIELD_TERM_MONTHS, VALUE_COUNT, nullptr,
     &LoanWorksheet::term_months},
    {13, "     Annual Rate (%)    [ ] ", FIELD_ANNUAL_RATE, VALUE_FLOAT,
     &LoanWorksheet::annual_rate, nullptr},
    {14, "     Balloon (Years)    [ ] ", FIELD_BALLOON_YEARS, VALUE_FLOAT,
     &LoanWorksheet::balloon_years, nullptr},
    {16, "     No. Payments Paid  [ ] ", FIELD_PAYMENTS_PAID, VALUE_COUNT, nullptr,
     &LoanWorksheet::payments_paid},
    {17, "     Remaining Payment  [ ] ", FIELD_REMAINING_PAYMENT, VALUE_FLOAT,
     &LoanWorksheet::remaining_payment, nullptr},
    {18, "     Interest Loan Year [ ]       ", FIELD_INTEREST_YEAR, VALUE_COUNT, nullptr,
     &LoanWorksheet::interest_year},
};

bool is_blank(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }
bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// Matches `literal` at `text`: a blank matches any run of white space, also
// none; every other character matches itself.
bool match_literal(const char*& text, const char* literal) {
    const char* at = text;
    for (; *literal != '\0'; ++literal) {
        if (is_blank(*literal)) {
            while (is_blank(*at)) ++at;
        } else if (*at == *literal) {
            ++at;
        } else {
            return false;
        }
    }
    text = at;
    return true;
}

// A whole number as "%d" takes it (leading white space, a sign, digits).
// False when there is none, or when it does not fit 16 bits: a crafted or
// damaged file must not wrap into some other count.
bool scan_count(const char*& text, std::int16_t* value) {
    const char* at = text;
    while (is_blank(*at)) ++at;
    bool negative = *at == '-';
    if (*at == '-' || *at == '+') ++at;
    if (!is_digit(*at)) return false;
    long magnitude = 0;
    for (; is_digit(*at); ++at) {
        if (magnitude <= -static_cast<long>(INT16_MIN)) magnitude = magnitude * 10 + (*at - '0');
    }
    text = at;
    long number = negative ? -magnitude : magnitude;
    if (number < INT16_MIN || number > INT16_MAX) return false;
    *value = static_cast<std::int16_t>(number);
    return true;
}

// A number as "%f" takes it. Infinities and NaNs, written or from an
// overflowing exponent, are refused: the worksheet holds finite values only.
bool scan_float(const char*& text, float* value) {
    char* end = nullptr;
    float number = std::strtof(text, &end);
    if (end == text) return false;
    text = end;
    if (!std::isfinite(number)) return false;
    *value = number;
    return true;
}

bool scan_value(LoanWorksheet& ws, const ReadLine& entry, const char* line) {
    const char* at = line;
    if (!match_literal(at, entry.label)) return false;
    switch (entry.kind) {
        case VALUE_DATE: {
            std::int16_t month = 0;
            std::int16_t year = 0;
            if (!scan_count(at, &month) || !match_literal(at, "-01-") || !scan_count(at, &year)) {
                return false;
            }
            int index = year * 12 + month;
            if (index < INT16_MIN || index > INT16_MAX) return false;
            ws.first_payment = static_cast<MonthIndex>(index);
            return true;
        }
        case VALUE_FLOAT: {
            float number = 0;
            if (!scan_float(at, &number)) return false;
            ws.*entry.float_member = number;
            return true;
        }
        case VALUE_COUNT: {
            std::int16_t number = 0;
            if (!scan_count(at, &number)) return false;
            ws.*entry.count_member = number;
            return true;
        }
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- commands

void save_analysis(LoanWorksheet& ws) {
    CalendarDate date = today();
    char reply[NAME_REPLY_CAPACITY];
    if (!ask_file_name(ws, true, reply, sizeof reply)) {
        show_save_failure(FILE_CANNOT_OPEN, reply);
        return;
    }
    FileOutcome outcome = save_analysis_as(ws, ws.title, date);
    if (outcome != FILE_DONE) show_save_failure(outcome, ws.title);
}

void read_analysis(LoanWorksheet& ws) {
    char reply[NAME_REPLY_CAPACITY];
    if (!ask_file_name(ws, false, reply, sizeof reply)) {
        show_read_failure(reply);
        return;
    }
    if (read_analysis_named(ws, ws.title) != FILE_DONE) show_read_failure(ws.title);
}

bool take_name_reply(LoanWorksheet& ws, const char* reply, bool too_long) {
    std::size_t length = std::strlen(reply);
    if (too_long || length > static_cast<std::size_t>(TITLE_MAX_CHARS)) return false;
    if (length == 0 || reply[0] == ' ') return true;
    std::memcpy(ws.title, reply, length + 1);
    return true;
}

// ---------------------------------------------------------------- writing

void write_worksheet_block(const LoanWorksheet& ws, std::FILE* dest, CalendarDate date) {
    YearMonth first = decode_month_index(ws.first_payment);
    YearMonth last = decode_month_index(ws.last_payment);
    write_text(dest, "\n\n     ");
    write_text(dest, "%s", BANNER_LINE);
    write_text(dest, "     ");
    write_text(dest, "%s", RULE_LINE);
    write_text(dest, "     ");
    // The full year, as on the main screen: a count of years since 1900
    // would read 12-20-126.
    write_text(dest, "Analysis Title     [ ] %10s    Date of Analysis         %2d-%02d-%4d\n",
               ws.title, date.month, date.day, date.year);
    write_text(dest, "\n     ");
    write_text(dest, "First Payment Date [ ] %2d-01-%4d    Last Payment Date  [ ] %2d-01-%4d\n",
               first.month, first.year, last.month, last.year);
    write_text(dest, "\n     ");
    write_text(dest, "Purchase Price     [ ] %10.2f    Amount Financed    [ ] %10.2f\n",
               static_cast<double>(ws.purchase_price), static_cast<double>(ws.amount_financed));
    write_text(dest, "     ");
    write_text(dest, "Down Payment       [ ] %10.2f    Percentage Down    [ ] %10.2f\n",
               static_cast<double>(ws.down_payment), static_cast<double>(ws.percent_down));
    write_text(dest, "\n");
    write_text(dest, "     ");
    write_text(dest, "Loan Term (Months) [ ] %7d.00    Loan Term (Years)  [ ] %10.2f\n",
               ws.term_months, static_cast<double>(ws.term_years));
    write_text(dest, "     ");
    write_text(dest, "Annual Rate (%%)    [ ] %10.2f    Monthly Payment    [ ] %10.2f\n",
               static_cast<double>(ws.annual_rate), static_cast<double>(ws.monthly_payment));
    write_text(dest, "     ");
    write_text(dest, "Balloon (Years)    [ ] %10.2f    Balloon Balance      %12.2f\n",
               static_cast<double>(ws.balloon_years), static_cast<double>(ws.balloon_balance));
    write_text(dest, "\n");
    write_text(dest, "     ");
    write_text(dest, "No. Payments Paid  [ ] %7d.00    Remaining Balance    %12.2f\n",
               ws.payments_paid, static_cast<double>(ws.remaining_balance));
    write_text(dest, "     ");
    write_text(dest, "Remaining Payment  [ ] %10.2f    Remaining Payments     %7d.00\n",
               static_cast<double>(ws.remaining_payment), ws.remaining_payments);
    write_text(dest, "     ");
    write_text(dest, "Interest Loan Year [ ]       %4d    Interest Paid        %12.2f\n",
               ws.interest_year, static_cast<double>(ws.interest_paid));
    write_text(dest, "\n");
    write_text(dest, "     ");
    write_text(dest, "Total Loan Cost      %12.2f    Total Interest Cost  %12.2f\n",
               static_cast<double>(ws.total_loan_cost), static_cast<double>(ws.total_interest));
    write_text(dest, "     ");
    write_text(dest, "Total Investment     %12.2f    \n", static_cast<double>(ws.total_investment));
    write_text(dest, "     ");
    write_text(dest, "%s", RULE_LINE);
    write_text(dest, "\n");
}

bool write_analysis(const LoanWorksheet& ws, std::FILE* dest, CalendarDate date) {
    // The stream's error flag is sticky: once a write has failed nothing more
    // is worth writing, and the caller's flush and close report it as well.
    write_worksheet_block(ws, dest, date);
    if (std::ferror(dest)) return false;
    if (ws.amount_financed > 0) {
        // The graph heading shows the same date as line 5, also across midnight.
        draw_graph(ws, dest, date);
        if (std::ferror(dest)) return false;
    }
    if (ws.monthly_payment > 0 && ws.amount_financed > 0) write_amortization(ws, dest);
    return !std::ferror(dest);
}

FileOutcome save_analysis_as(const LoanWorksheet& ws, const char* name, CalendarDate date,
                             AnalysisWriter writer) {
    char path[PATH_MAX];
    struct stat found {};
    bool exists = false;
    if (!resolve_target(name, path, sizeof path, &found, &exists)) return FILE_CANNOT_OPEN;
    if (exists && !S_ISREG(found.st_mode)) return save_in_place(ws, path, date, writer);
    mode_t mode;
    if (exists) {
        mode = found.st_mode & 07777;
    } else {
        // What a file created by fopen would get.
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    return save_replacing(ws, path, mode, date, writer);
}

void read_analysis_from(LoanWorksheet& ws, std::FILE* source) {
    read_analysis_from(ws, source, recalculate);
}

void read_analysis_from(LoanWorksheet& ws, std::FILE* source, Recalculation recalc) {
    char line[FILE_LINE_CAPACITY] = {};
    std::int16_t line_number = 0;
    for (const ReadLine& entry : READ_LINES) {
        // The lines in between are skipped; past the end of the file every
        // line reads as empty and matches nothing.
        bool have_line = false;
        while (line_number < entry.line) {
            have_line = read_file_line(source, line, sizeof line);
            ++line_number;
        }
        LoanWorksheet before = ws;
        bool stored = have_line && scan_value(ws, entry, line);
        if (!recalc(ws, entry.field) && stored) {
            // The recalculation refused the value (its results would not fit
            // the worksheet) and changed nothing. Take the value back and go
            // on as for a line that does not match, so a crafted file cannot
            // leave the worksheet in a state the recalculation refused.
            ws = before;
            recalc(ws, entry.field);
        }
    }
}

FileOutcome read_analysis_named(LoanWorksheet& ws, const char* name) {
    std::FILE* source = std::fopen(name, "r");
    if (source == nullptr) return FILE_CANNOT_OPEN;
    // A folder opens for reading but holds no lines.
    struct stat found {};
    if (fstat(fileno(source), &found) != 0 || S_ISDIR(found.st_mode)) {
        std::fclose(source);
        return FILE_CANNOT_OPEN;
    }
    read_analysis_from(ws, source);
    std::fclose(source);
    return FILE_DONE;
}

bool read_file_line(std::FILE* source, char* buffer, std::size_t capacity) {
    std::size_t length = 0;
    bool any = false;
    bool unusable = capacity == 0;
    bool held_cr = false;  // a CR that did not fit: harmless if the line ends right after it
    std::size_t scanned = 0;
    int ch;
    while ((ch = getc_unlocked(source)) != EOF) {
        any = true;
        if (ch == '\n') break;
        if (++scanned > FILE_LINE_SCAN_LIMIT) {
            // Endless input without line ends (a device such as /dev/zero)
            // must not hold the program: the rest counts as the next line.
            unusable = true;
            break;
        }
        if (held_cr || ch == '\0') unusable = true;  // a NUL would hide what follows it
        if (length + 1 < capacity) {
            buffer[length++] = static_cast<char>(ch);
        } else if (ch == '\r') {
            held_cr = true;
        } else {
            unusable = true;
        }
    }
    if (capacity == 0) return any;
    if (length > 0 && buffer[length - 1] == '\r') --length;
    buffer[unusable ? 0 : length] = '\0';
    return any;
}
