// A page: a screen drawn from the analysis that takes one key at a time and
// gives back a step. The pages stand on one stack, run by the command loop;
// the top one is shown. A page with fields is a form: its marker moves over
// its field table's cells and `c` edits the marked field with the one editor.
//
// Adding a page:
//  1. its fields, where it has any: a FormFields (form/editor.h) over its
//     field table, beside the field table's own rule (entry/);
//  2. its PageKind (below), in screens/: its keys (PageKey, the generic
//     actions and its own), its first marked field, how it is drawn, where
//     the cursor rests, and `act` for its own commands;
//  3. one PageKey that opens it, in the key table of the page it is opened
//     from (app/key_table.h for the main screen), with its guard.
// The loop draws it when opened and after every step that asks, shows row
// 24's reason and closes it on Enter or 0 where its keys say so.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "calc/analysis.h"
#include "calc/analysis_results.h"
#include "calc/refusals.h"
#include "console/keys.h"
#include "form/editor.h"
#include "form/marker.h"
#include "form/reason_line.h"
#include "model/worksheet.h"

// What the screen needs once a key is taken.
enum PageStep : std::int8_t {
    PAGE_KEEP_SCREEN,  // nothing changed, or the page drew its change itself
    PAGE_REDRAW,       // the page must be drawn again
    PAGE_OPEN,         // the page in `opens` goes on top
    PAGE_CLOSE,        // the page goes; the one below is drawn again
    PAGE_EXIT,         // the exit is confirmed
};

// What must hold for a key to do anything; a key whose guard fails leaves
// its refusal on row 24.
enum KeyGuard : std::int8_t {
    GUARD_NONE,
    GUARD_SCHEDULE,  // the worksheet has a schedule (has_schedule)
    GUARD_PRICE,     // the worksheet has a purchase price
};

enum PageAction : std::int8_t {
    PAGE_ACTION_CHANGE,   // edit the marked field with the one editor
    PAGE_ACTION_MOVE,     // move the marker by `movement`, then draw the page again
    PAGE_ACTION_OPEN,     // open `opens`
    PAGE_ACTION_CLOSE,    // back to the page below
    PAGE_ACTION_REPAINT,  // send the whole screen to the terminal again
    PAGE_ACTION_OWN,      // the page's own command `command`, done by its `act`
};

struct PageKind;

struct PageKey {
    std::int16_t key = 0;
    PageAction action = PAGE_ACTION_REPAINT;
    KeyGuard guard = GUARD_NONE;
    Refusal refused = REFUSAL_NONE;   // the reason when the guard fails
    Movement movement = MOVE_NEXT;    // PAGE_ACTION_MOVE
    std::int8_t command = 0;          // PAGE_ACTION_OWN: the page's own numbering
    std::int8_t argument = 0;         // PAGE_ACTION_OWN: what the command takes, if anything
    const PageKind* opens = nullptr;  // PAGE_ACTION_OPEN
};

// What the loop holds for the whole run besides the analysis; the loop
// defines it, and only the pages it runs itself look inside.
struct LoopState;

struct Page {
    const PageKind* kind = nullptr;
    std::int16_t marked = 0;           // the field the marker stands on
    MarkerMode mode = MARKER_FORWARD;  // how a marker step moves, where the page has modes
    ReasonLine reason;                 // row 24 until the next key
    std::int16_t kept_mark = -1;       // the mark of a page it opened that keeps it, or -1
    const PageKind* opens = nullptr;   // with PAGE_OPEN: the page to open
};

struct PageKind {
    const PageKey* keys;
    std::size_t key_count;
    const FormFields* fields;  // nullptr: a page without fields
    std::int16_t first_mark;   // where the marker stands when the page opens
    bool keeps_mark;           // the page below keeps its mark for the next opening
    ScreenCell rest;           // where the cursor waits for a key
    // Every hook gets the results held beside the analysis (results_of),
    // which the commit of each change keeps in step: a page reads its
    // figures there, and commits its changes with them.
    void (*draw)(Page& page, Analysis& analysis, AnalysisResults& results, LoopState& loop);
    // Before each key: what row 24 shows while no reason stands there (or
    // nullptr).
    void (*before_key)(Page& page);
    PageStep (*act)(Page& page, Analysis& analysis, AnalysisResults& results, const PageKey& key,
                    LoopState& loop);
};

// The entry of `key` among `kind`'s keys, or nullptr for a key without a command.
constexpr const PageKey* find_page_key(const PageKind& kind, std::int16_t key) {
    for (std::size_t i = 0; i < kind.key_count; ++i) {
        if (kind.keys[i].key == key) return &kind.keys[i];
    }
    return nullptr;
}

// Every key once, and neither a capital nor a lower-case letter without its
// partner doing the same.
constexpr bool page_keys_are_whole(const PageKey* keys, std::size_t count) {
    const auto find = [&](std::int16_t key) -> const PageKey* {
        for (std::size_t i = 0; i < count; ++i) {
            if (keys[i].key == key) return &keys[i];
        }
        return nullptr;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const PageKey& entry = keys[i];
        if (find(entry.key) != &entry) return false;
        const bool lower = entry.key >= 'a' && entry.key <= 'z';
        const bool upper = entry.key >= 'A' && entry.key <= 'Z';
        if (!lower && !upper) continue;
        const PageKey* partner = find(static_cast<std::int16_t>(entry.key ^ ('a' - 'A')));
        if (partner == nullptr || partner->action != entry.action ||
            partner->guard != entry.guard || partner->movement != entry.movement ||
            partner->command != entry.command || partner->argument != entry.argument ||
            partner->opens != entry.opens) {
            return false;
        }
    }
    return true;
}

// The keys of `first`, then those of `second`: a page that adds keys to
// another's.
template <std::size_t A, std::size_t B>
constexpr std::array<PageKey, A + B> joined_keys(const PageKey (&first)[A],
                                                 const PageKey (&second)[B]) {
    std::array<PageKey, A + B> keys{};
    for (std::size_t i = 0; i < A; ++i) keys[i] = first[i];
    for (std::size_t i = 0; i < B; ++i) keys[A + i] = second[i];
    return keys;
}

// The same for a table already joined.
template <std::size_t A, std::size_t B>
constexpr std::array<PageKey, A + B> joined_keys(const std::array<PageKey, A>& first,
                                                 const PageKey (&second)[B]) {
    std::array<PageKey, A + B> keys{};
    for (std::size_t i = 0; i < A; ++i) keys[i] = first[i];
    for (std::size_t i = 0; i < B; ++i) keys[A + i] = second[i];
    return keys;
}

// The keys of every page with fields: Enter or 0 goes back, c changes the
// marked value, space and the keypad's arrows move the marker, Ctrl-L
// repaints. A page with commands of its own joins them to these.
constexpr PageKey FORM_PAGE_KEYS[] = {
    {KEY_ENTER, PAGE_ACTION_CLOSE},
    {'0', PAGE_ACTION_CLOSE},
    {'c', PAGE_ACTION_CHANGE},
    {'C', PAGE_ACTION_CHANGE},
    {' ', PAGE_ACTION_MOVE, GUARD_NONE, REFUSAL_NONE, MOVE_NEXT},
    {'6', PAGE_ACTION_MOVE, GUARD_NONE, REFUSAL_NONE, MOVE_NEXT},
    {'4', PAGE_ACTION_MOVE, GUARD_NONE, REFUSAL_NONE, MOVE_PREVIOUS},
    {'8', PAGE_ACTION_MOVE, GUARD_NONE, REFUSAL_NONE, MOVE_ROW_UP},
    {'2', PAGE_ACTION_MOVE, GUARD_NONE, REFUSAL_NONE, MOVE_ROW_DOWN},
    {KEY_REPAINT, PAGE_ACTION_REPAINT},
};
static_assert(page_keys_are_whole(FORM_PAGE_KEYS, std::size(FORM_PAGE_KEYS)));

// A page of `kind` as it opens from `below` (or from nothing).
Page open_page(const PageKind& kind, const Page* below);

// Before a page closes: what the page below keeps of it.
void close_page(const Page& page, Page& below);

// Takes one key on the page: its guard, then its action; a key the page
// does not know keeps the screen.
PageStep take_page_key(Page& page, Analysis& analysis, AnalysisResults& results, std::int16_t key,
                       LoopState& loop);
