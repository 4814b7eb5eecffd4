// Shared pieces of the analysis file tests: a scratch folder, whole-file
// reads and writes, and the worked loan the fixture shows.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "file/analysis_writer.h"
#include "model/clock.h"
#include "model/worksheet.h"

namespace file_test {

constexpr CalendarDate FIXED_DATE = {2026, 12, 20};

// A folder of its own for one test, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                              "/tallyvista-file-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = name.data();
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Names in the folder, without . and ..
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

private:
    std::string path_;
};

inline std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_all(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// Lines ended by CR LF, without their line ends. A rest after the last line
// end (there should be none) becomes a last line of its own.
inline std::vector<std::string> crlf_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

inline std::string fixture(const std::string& name) {
    return read_all(std::string(TALLYVISTA_SOURCE_DIR) + "/tests/file/" + name);
}

// Everything a stream received, through a temporary file.
template <typename Write>
std::string captured(Write write) {
    std::FILE* file = std::tmpfile();
    write(file);
    std::fflush(file);
    std::string text;
    std::rewind(file);
    char buffer[8192];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
    std::fclose(file);
    return text;
}

inline std::string analysis_text(const LoanWorksheet& ws, CalendarDate date = FIXED_DATE) {
    return captured([&](std::FILE* file) { write_analysis(ws, file, date); });
}

// The worksheet of the fixture: the worked loan with three payments made, a
// remaining payment of 1000 and a balloon after half a year, every member
// set as the recalculation leaves it.
inline LoanWorksheet worked_loan() {
    LoanWorksheet ws{};
    std::strcpy(ws.title, "Worked");
    ws.first_payment = 24289;  // January 2024
    ws.last_payment = 24300;   // December 2024
    ws.purchase_price = 12000;
    ws.down_payment = 2000;
    ws.amount_financed = 10000;
    ws.percent_down = 16.66666603088379f;
    ws.term_months = 12;
    ws.term_years = 1;
    ws.annual_rate = 12;
    ws.monthly_payment = 888.4879150390625f;
    ws.balloon_years = 0.5f;
    ws.balloon_balance = 5149.2099609375f;
    ws.payments_paid = 3;
    ws.remaining_balance = 7610.80224609375f;
    ws.remaining_payment = 1000;
    ws.remaining_payments = 7;
    ws.interest_year = 2024;
    ws.interest_paid = 661.8545532226562f;
    ws.total_loan_cost = 10480.1376953125f;
    ws.total_interest = 480.1376953125f;
    ws.total_investment = 12480.1376953125f;
    return ws;
}

// The nine members a file gives back.
struct InputValues {
    MonthIndex first_payment;
    float purchase_price;
    float down_payment;
    std::int16_t term_months;
    float annual_rate;
    float balloon_years;
    std::int16_t payments_paid;
    float remaining_payment;
    std::int16_t interest_year;
};

inline InputValues input_values(const LoanWorksheet& ws) {
    return {ws.first_payment, ws.purchase_price,    ws.down_payment,
            ws.term_months,   ws.annual_rate,       ws.balloon_years,
            ws.payments_paid, ws.remaining_payment, ws.interest_year};
}

inline void set_input_values(LoanWorksheet& ws, const InputValues& v) {
    ws.first_payment = v.first_payment;
    ws.purchase_price = v.purchase_price;
    ws.down_payment = v.down_payment;
    ws.term_months = v.term_months;
    ws.annual_rate = v.annual_rate;
    ws.balloon_years = v.balloon_years;
    ws.payments_paid = v.payments_paid;
    ws.remaining_payment = v.remaining_payment;
    ws.interest_year = v.interest_year;
}

inline void expect_input_values(const LoanWorksheet& ws, const InputValues& expected) {
    EXPECT_EQ(ws.first_payment, expected.first_payment);
    EXPECT_EQ(ws.purchase_price, expected.purchase_price);
    EXPECT_EQ(ws.down_payment, expected.down_payment);
    EXPECT_EQ(ws.term_months, expected.term_months);
    EXPECT_EQ(ws.annual_rate, expected.annual_rate);
    EXPECT_EQ(ws.balloon_years, expected.balloon_years);
    EXPECT_EQ(ws.payments_paid, expected.payments_paid);
    EXPECT_EQ(ws.remaining_payment, expected.remaining_payment);
    EXPECT_EQ(ws.interest_year, expected.interest_year);
}

}  // namespace file_test
