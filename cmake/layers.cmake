# One static library per folder of src/, tallyvista_<folder>, built from the
# folder's sources. The folder's DEPS file names the folders it may use
# (scripts/layer-deps.sh reads it); its library links theirs and no other,
# so a call running upwards has no definition to link against.
# A new folder needs only its sources and its DEPS file. A folder's main.cpp
# is a program's entry point and stays out of its library.
#
# scripts/check-layers.sh (run by `make lint`) takes the same graph and
# refuses an include that runs upwards.

# New folders and changed DEPS files configure again.
file(GLOB layer_entries LIST_DIRECTORIES true CONFIGURE_DEPENDS
  RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/src/*)
foreach(folder IN LISTS layer_entries)
  if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/src/${folder})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/src/${folder}/DEPS)
  endif()
endforeach()

# The folders and what each DEPS file names, as scripts/layer-deps.sh reads
# them: one line per folder, "folder: dep dep ...".
execute_process(
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/scripts/layer-deps.sh ${CMAKE_CURRENT_SOURCE_DIR}/src
  OUTPUT_VARIABLE layer_graph ERROR_VARIABLE layer_errors RESULT_VARIABLE layer_status)
if(NOT layer_status EQUAL 0)
  message(FATAL_ERROR "${layer_errors}")
endif()
set(layer_folders)
string(REPLACE "\n" ";" layer_lines "${layer_graph}")
foreach(line IN LISTS layer_lines)
  if(line STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE ":.*" "" folder "${line}")
  string(REGEX REPLACE "^[^:]*:" "" names "${line}")
  string(REGEX MATCHALL "[^ ]+" names "${names}")
  list(APPEND layer_folders ${folder})
  set(layer_deps_${folder} ${names})
endforeach()

# Every folder after the folders it uses; what is left when no folder can
# follow is a cycle.
set(TALLYVISTA_LAYERS)
set(layers_left ${layer_folders})
while(layers_left)
  set(placed FALSE)
  foreach(folder IN LISTS layers_left)
    set(ready TRUE)
    foreach(dep IN LISTS layer_deps_${folder})
      if(NOT dep IN_LIST TALLYVISTA_LAYERS)
        set(ready FALSE)
        break()
      endif()
    endforeach()
    if(ready)
      list(APPEND TALLYVISTA_LAYERS ${folder})
      list(REMOVE_ITEM layers_left ${folder})
      set(placed TRUE)
    endif()
  endforeach()
  if(NOT placed)
    # Each folder left uses another folder left: follow such uses until one
    # comes round again.
    list(GET layers_left 0 at)
    set(path)
    while(NOT at IN_LIST path)
      list(APPEND path ${at})
      foreach(dep IN LISTS layer_deps_${at})
        if(dep IN_LIST layers_left)
          set(at ${dep})
          break()
        endif()
      endforeach()
    endwhile()
    list(FIND path ${at} start)
    list(SUBLIST path ${start} -1 cycle)
    list(APPEND cycle ${at})
    list(JOIN cycle " -> " cycle)
    message(FATAL_ERROR "the DEPS files of src/ form a cycle: ${cycle}")
  endif()
endwhile()

foreach(folder IN LISTS TALLYVISTA_LAYERS)
  file(GLOB layer_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/${folder}/*.cpp)
  list(FILTER layer_sources EXCLUDE REGEX "/main\\.cpp$")
  set(name tallyvista_${folder})
  if(layer_sources)
    add_library(${name} STATIC ${layer_sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
    tallyvista_options(${name})
    set(scope PUBLIC)
  else()
    # Headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    set(scope INTERFACE)
  endif()
  foreach(dep IN LISTS layer_deps_${folder})
    target_link_libraries(${name} ${scope} tallyvista_${dep})
  endforeach()
endforeach()

# TALLYVISTA_LAYERS: every folder's library in order from the bottom.
