// The help pages: five of the worksheet, then the prepayment plan's two, its
// first page and its rate changes, then the costs' and the comparison's.
#pragma once

#include "console/input.h"

constexpr int HELP_WORKSHEET_PAGES = 5;
constexpr int HELP_PLAN_PAGE = HELP_WORKSHEET_PAGES;
constexpr int HELP_RATES_PAGE = HELP_PLAN_PAGE + 1;
constexpr int HELP_COSTS_PAGE = HELP_RATES_PAGE + 1;
constexpr int HELP_COMPARISON_PAGE = HELP_COSTS_PAGE + 1;
constexpr int HELP_PAGE_COUNT = HELP_COMPARISON_PAGE + 1;
constexpr int HELP_LINES_PER_PAGE = 21;
constexpr int HELP_LINE_CHARS = 70;

// Every line of every page as a format without its line end: 70 characters on
// the screen, the one percent sign doubled.
extern const char* const HELP_PAGES[HELP_PAGE_COUNT][HELP_LINES_PER_PAGE];

constexpr char HELP_PROMPT[] =
    "     Press [Enter] to continue help or press [0] and [Enter] to quit: ";

constexpr char HELP_RETURN_PROMPT[] = "     Press [Enter] to return: ";

// Shows the pages one screen each, with a reply from `next_reply` after each;
// a reply beginning with 0 leaves at once.
void show_help(const ReplySource& next_reply);

// Shows page `page` alone (from 0), as a screen's own help, until a reply.
void show_help_page(int page, const ReplySource& next_reply);
