# One static library per folder of src/, from an explicit list of sources.
# Each links only the layers below it, so a call running upwards has no
# definition to link against:
#
#   app      main, the command line, the command loop, the key dispatch
#   screens  the schedule pages, the graph screen, help, the s and r commands
#   entry    the field editor, the new-loan prompts
#   console  the terminal, the main screen, the marker  |  file     reader, writer, safe save
#                                                       |  reports  schedule rows, CSV, graph
#   calc     recalculation, the field rules, loan arithmetic
#   model    the worksheet record, the layout table, banner and rule, the
#            clock, text output, number formatting and scanning, UTF-8
#
# Persistence and the reports link no terminal code: file and reports stand
# on calc alone, beside console and entry.
#
# scripts/check-layers.sh (run by `make lint`) refuses an include that runs upwards.

function(tallyvista_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "SOURCES;DEPENDS")
  add_library(tallyvista_${name} STATIC ${layer_SOURCES})
  target_include_directories(tallyvista_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
  foreach(dep IN LISTS layer_DEPENDS)
    target_link_libraries(tallyvista_${name} PUBLIC tallyvista_${dep})
  endforeach()
  tallyvista_options(tallyvista_${name})
endfunction()

tallyvista_layer(model SOURCES
  src/model/clock.cpp
  src/model/number_format.cpp
  src/model/number_scan.cpp
  src/model/text_output.cpp
  src/model/utf8_text.cpp
  src/model/worksheet.cpp
  src/model/worksheet_layout.cpp)

tallyvista_layer(calc DEPENDS model SOURCES
  src/calc/field_rules.cpp
  src/calc/loan_math.cpp
  src/calc/plan_fields.cpp
  src/calc/prepayment_plan.cpp
  src/calc/recalculate.cpp
  src/calc/schedule.cpp)

tallyvista_layer(console DEPENDS model SOURCES
  src/console/input.cpp
  src/console/keys.cpp
  src/console/line_editor.cpp
  src/console/main_screen.cpp
  src/console/marker.cpp
  src/console/screen.cpp
  src/console/screen_model.cpp
  src/console/terminal.cpp)

tallyvista_layer(entry DEPENDS calc console SOURCES
  src/entry/field_editor.cpp
  src/entry/plan_editor.cpp)

tallyvista_layer(reports DEPENDS calc SOURCES
  src/reports/amortization.cpp
  src/reports/graph.cpp
  src/reports/plan_csv.cpp
  src/reports/plan_report.cpp
  src/reports/schedule_csv.cpp)

tallyvista_layer(file DEPENDS reports SOURCES
  src/file/analysis_reader.cpp
  src/file/analysis_writer.cpp
  src/file/plan_block.cpp
  src/file/safe_save.cpp)

tallyvista_layer(screens DEPENDS entry file SOURCES
  src/screens/amortization_screen.cpp
  src/screens/file_commands.cpp
  src/screens/graph_screen.cpp
  src/screens/help.cpp
  src/screens/plan_screen.cpp)

tallyvista_layer(app DEPENDS screens SOURCES
  src/app/command_line.cpp
  src/app/command_loop.cpp)

# Every folder's library in order from the bottom: what a layer's tests link.
set(TALLYVISTA_LAYERS model calc console entry reports file screens app)
