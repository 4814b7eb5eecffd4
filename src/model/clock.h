// Today's local calendar date, read afresh wherever it is shown.
#pragma once

struct CalendarDate {
    int year;   // full year, e.g. 2026
    int month;  // 1..12
    int day;    // 1..31
};

CalendarDate today();
