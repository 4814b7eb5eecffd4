// Capturing what code writes, to a stream or to standard output, and taking
// the captured text apart into lines.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// Everything in `file` from its start.
inline std::string read_all(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[8192];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
    return text;
}

// A fresh stream holding `text`, read from its start; the caller closes it.
inline std::FILE* stream_holding(std::string_view text) {
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    return file;
}

// Everything `write` puts into a fresh stream, byte for byte (a file's CR LF
// line ends included).
template <typename Write>
std::string capture_file(Write write) {
    std::FILE* file = std::tmpfile();
    write(file);
    std::string text = read_all(file);
    std::fclose(file);
    return text;
}

// Everything `draw` writes to standard output while it runs; standard output
// is back where it was afterwards.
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

// Lines ended by CR LF, without their line ends. A rest after the last line
// end (there should be none) becomes a last line of its own.
inline std::vector<std::string> crlf_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The text with every CR LF turned into LF.
inline std::string lf_only(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

}  // namespace test_support
