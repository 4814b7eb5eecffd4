/*
 * Writes a layout item's lead as text, putting the item's number where the lead has its %d.
 */
#include "calc/plan_layout.h"

int plan_lead_text(char* out, std::size_t capacity, const PlanLayoutItem& item, bool trimmed) {
    if (capacity == 0) return 0;
    std::size_t used = 0;
    const auto put = [&](char ch) {
        // One cell stays free for the NUL: a capacity of 8 takes 7 characters.
        if (used + 1 < capacity) out[used++] = ch;
    };
    const char* at = item.lead;
    if (trimmed) {
        while (*at == ' ') ++at;
    }
    for (; *at != '\0'; ++at) {
        if (at[0] == '%' && at[1] == 'd') {
            if (item.number >= 10) put(static_cast<char>('0' + item.number / 10));
            put(static_cast<char>('0' + item.number % 10));
            ++at;
        } else {
            put(*at);
        }
    }
    // "Once %d " with number 3 ends as "Once 3".
    if (trimmed) {
        while (used > 0 && out[used - 1] == ' ') --used;
    }
    out[used] = '\0';
    return static_cast<int>(used);
}
