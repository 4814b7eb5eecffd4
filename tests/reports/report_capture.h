// Helpers for running a report in-process: its console output captured from
// standard output, its file output read back, its page prompts answered from
// a script.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "model/worksheet.h"

namespace report_test {

// A help line as it shows: the doubled percent sign of its format printed once.
inline std::string shown(const char* format) {
    std::string text;
    for (const char* p = format; *p != '\0'; ++p) {
        text += *p;
        if (p[0] == '%' && p[1] == '%') ++p;
    }
    return text;
}

// The worked loan as the graph reads it: 12000 with 2000 down, 10000 over
// 12 months at 12 %.
inline LoanWorksheet worked_loan() {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    std::strcpy(ws.title, "Devoziro");
    ws.purchase_price = 12000.0f;
    ws.down_payment = 2000.0f;
    ws.amount_financed = 10000.0f;
    ws.balloon_balance = 0.0f;
    ws.total_interest = 661.85546875f;
    ws.total_loan_cost = 10661.85546875f;
    ws.total_investment = 12661.85546875f;
    return ws;
}

inline std::string read_all(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[8192];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
    return text;
}

// Everything `draw` writes to standard output while it runs.
template <typename Draw>
std::string capture_stdout(Draw draw) {
    std::fflush(stdout);
    std::FILE* sink = std::tmpfile();
    int saved = dup(STDOUT_FILENO);
    dup2(fileno(sink), STDOUT_FILENO);
    draw();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::string text = read_all(sink);
    std::fclose(sink);
    return text;
}

// Everything `write` puts into a fresh file, as stored (CR LF line ends).
template <typename Write>
std::string capture_file(Write write) {
    std::FILE* file = std::tmpfile();
    write(file);
    std::string text = read_all(file);
    std::fclose(file);
    return text;
}

// Replies handed out one by one; -1 (end of input) once they run out.
inline std::vector<std::int16_t> scripted_replies;
inline std::size_t replies_taken = 0;

inline void script_replies(std::vector<std::int16_t> replies) {
    scripted_replies = std::move(replies);
    replies_taken = 0;
}

inline std::int16_t scripted_reply() {
    if (replies_taken >= scripted_replies.size()) {
        ++replies_taken;
        return -1;
    }
    return scripted_replies[replies_taken++];
}

inline std::size_t count_of(std::string_view text, std::string_view piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos;
         at = text.find(piece, at + piece.size())) {
        ++count;
    }
    return count;
}

// Splits at "\n", dropping a CR before it.
inline std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            if (start < text.size()) lines.emplace_back(text.substr(start));
            break;
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

inline std::string lf_only(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

constexpr char CLEAR_SEQUENCE[] = "\x1b[H\x1b[2J";

}  // namespace report_test
