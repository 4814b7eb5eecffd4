/*
 * Opens and closes pages and turns a key into a PageStep. take_page_key looks the key up, tests
 * its guard, then acts; it edits the page and the analysis but leaves stacking and drawing to its
 * caller, which learns of them from the step.
 */
#include "form/page.h"

#include "calc/row_walk.h"
#include "console/terminal.h"

Page open_page(const PageKind& kind, const Page* below) {
    Page page{&kind, kind.first_mark, MARKER_FORWARD, {}, -1, nullptr};
    // Zero is a valid mark, hence the test against -1's side: after closing on field 4 the next
    // opening starts at 4, not at first_mark.
    if (kind.keeps_mark && below != nullptr && below->kept_mark >= 0)
        page.marked = below->kept_mark;
    return page;
}

void close_page(const Page& page, Page& below) {
    if (page.kind->keeps_mark) below.kept_mark = page.marked;
}

namespace {

bool guard_holds(KeyGuard guard, const LoanWorksheet& ws) {
    switch (guard) {
        case GUARD_NONE:
            return true;
        case GUARD_SCHEDULE:
            return has_schedule(ws);
        case GUARD_PRICE:
            return ws.purchase_price > 0;
    }
    return true;
}

}  // namespace

PageStep take_page_key(Page& page, Analysis& analysis, AnalysisResults& results, std::int16_t key,
                       LoopState& loop) {
    const PageKey* entry = find_page_key(*page.kind, key);
    if (entry == nullptr) return PAGE_KEEP_SCREEN;
    if (!guard_holds(entry->guard, analysis.ws)) {
        // The action is skipped, and the redraw lets the reason appear.
        set_refusal_reason(page.reason, entry->refused, analysis.ws, {});
        return PAGE_REDRAW;
    }
    const FormFields* fields = page.kind->fields;
    switch (entry->action) {
        case PAGE_ACTION_CHANGE:
            // page.marked goes by reference, so the edit may also move the marker.
            if (fields != nullptr)
                edit_form_field(*fields, analysis, results, page.marked, page.reason);
            return PAGE_REDRAW;
        case PAGE_ACTION_MOVE:
            if (fields != nullptr)
                page.marked = next_field(fields->cells, page.marked, entry->movement);
            return PAGE_REDRAW;
        case PAGE_ACTION_OPEN:
            // Nothing is opened here; the caller reads `opens` when it gets PAGE_OPEN.
            page.opens = entry->opens;
            return PAGE_OPEN;
        case PAGE_ACTION_CLOSE:
            return PAGE_CLOSE;
        case PAGE_ACTION_REPAINT:
            terminal_repaint_whole();
            return PAGE_KEEP_SCREEN;
        case PAGE_ACTION_OWN:
            return page.kind->act != nullptr ? page.kind->act(page, analysis, results, *entry, loop)
                                             : PAGE_KEEP_SCREEN;
    }
    return PAGE_KEEP_SCREEN;
}
