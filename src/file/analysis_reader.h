// Reading an analysis file back: the nine input values from fixed lines of
// the worksheet block, each followed by the recalculation of its field, which
// derives everything else. Where the file ends with its saved values, those
// give the values at full precision wherever the block still prints them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "calc/analysis.h"
#include "calc/analysis_results.h"
#include "file/analysis_record.h"
#include "file/file_outcome.h"
#include "model/worksheet.h"

// The recalculation run after each value. False when it refused the value and
// changed nothing.
using Recalculation = bool (*)(LoanWorksheet& ws, FieldId field);

// Applies the record in FieldId order 1 to 9, each value followed at once by
// `recalc` of its field. Each value is taken where the same value typed at
// its prompt would be, by the field's own rule (see apply_field_rule). A
// saved value is taken in place of its printed line's value where it prints
// exactly as that line shows; a hand-edited printed value thus wins. A line
// not found, a value that is not finite or does not fit its 16-bit member, a
// value its rule refuses and a value the recalculation refuses all leave the
// worksheet as that line found it, and the field's recalculation runs all the
// same. Every value not taken is noted in `report` when one is given.
void apply_analysis(LoanWorksheet& ws, const AnalysisRecord& record, Recalculation recalc,
                    ReadReport* report = nullptr);

// Reads `source` once and applies it with the recalculation itself: the
// worksheet, then the plan checked against the worksheet the same file gave
// (the file's plan, or no_plan when it holds none), committed into `analysis`
// as one change (commit_analysis) with `results`, held beside it. The
// worksheet it leaves
// fits the screen; on the way, results of the values read so far need not.
// Returns how many of the nine lines were found, whether or not their values
// were taken; `report`, when given, lists what was not taken.
[[nodiscard]] std::int16_t read_analysis_from(Analysis& analysis, AnalysisResults& results,
                                              std::FILE* source, ReadReport* report = nullptr);
// The same for a caller that holds no results.
[[nodiscard]] std::int16_t read_analysis_from(Analysis& analysis, std::FILE* source,
                                              ReadReport* report = nullptr);

// The same for a record already parsed: the worksheet and the plan.
[[nodiscard]] std::int16_t read_record(Analysis& analysis, AnalysisResults& results,
                                       const AnalysisRecord& record, ReadReport* report = nullptr);

// The worksheet alone, for a record already parsed.
[[nodiscard]] std::int16_t take_analysis(LoanWorksheet& ws, const AnalysisRecord& record,
                                         ReadReport* report = nullptr);

// Reads the file `name` into `analysis` as read_analysis_from does. A file
// in which none of the nine value lines is found is FILE_NOT_ANALYSIS, or
// FILE_CUT_SHORT where it is empty or holds only the first lines the writer
// writes, and changes nothing; so does a read error (FILE_CANNOT_READ).
// `report`, when given, lists what was not taken on FILE_DONE.
[[nodiscard]] FileOutcome read_analysis_named(Analysis& analysis, AnalysisResults& results,
                                              const char* name, ReadReport* report = nullptr);
// The same for a caller that holds no results.
[[nodiscard]] FileOutcome read_analysis_named(Analysis& analysis, const char* name,
                                              ReadReport* report = nullptr);

// True when `report` names a file cut short: it names that first.
[[nodiscard]] bool report_names_cut(const ReadReport& report);

// Where the file `name` was found cut short: whether the copy a save of a
// linked analysis keeps beside it (see backup_name_of) holds a whole
// analysis. `shown` then names the copy: `name` and a tilde, or, where
// `name` is a symbolic link, the copy beside the file it points to.
[[nodiscard]] bool whole_copy_beside(const char* name, char* shown, std::size_t capacity);

// True when at least one of the nine value lines is found in `source`: the
// same parse as for reading.
[[nodiscard]] bool holds_analysis(std::FILE* source);

// True when `source`, from its start, holds no more than the first lines
// the writer writes, or all of them: empty, or cut off as a save leaves it.
[[nodiscard]] bool begins_as_written(std::FILE* source);
