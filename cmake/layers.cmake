# One static library per folder of src/, from an explicit list of sources.
# Each links only the layers below it, so a call running upwards has no
# definition to link against:
#
#   app      main, the command loop, the key dispatch
#   file     the analysis file: writer, reader, safe save, commands
#   entry    the field editor          reports  schedule, graph, help
#   console  the terminal, the main screen, the marker
#   calc     recalculation and loan arithmetic
#   model    the worksheet record, the clock, text output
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
  src/model/text_output.cpp
  src/model/utf8_text.cpp
  src/model/worksheet.cpp)

tallyvista_layer(calc DEPENDS model SOURCES
  src/calc/loan_math.cpp
  src/calc/recalculate.cpp)

tallyvista_layer(console DEPENDS model SOURCES
  src/console/input.cpp
  src/console/keys.cpp
  src/console/line_editor.cpp
  src/console/main_screen.cpp
  src/console/marker.cpp
  src/console/screen.cpp
  src/console/frame_encoder.cpp
  src/console/screen_parser.cpp
  src/console/terminal.cpp
  src/console/terminal_frames.cpp
  src/console/terminal_input.cpp
  src/console/terminal_modes.cpp)

tallyvista_layer(entry DEPENDS calc console SOURCES
  src/entry/field_editor.cpp
  src/entry/number_scan.cpp)

tallyvista_layer(reports DEPENDS calc console SOURCES
  src/reports/amortization.cpp
  src/reports/graph.cpp
  src/reports/help.cpp
  src/reports/schedule_csv.cpp)

tallyvista_layer(file DEPENDS entry reports SOURCES
  src/file/analysis_reader.cpp
  src/file/analysis_writer.cpp
  src/file/file_commands.cpp
  src/file/safe_save.cpp)

tallyvista_layer(app DEPENDS file SOURCES
  src/app/command_line.cpp
  src/app/command_loop.cpp)

# Every folder's library in order from the bottom: what a layer's tests link.
set(TALLYVISTA_LAYERS model calc console entry reports file app)
