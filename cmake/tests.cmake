find_package(GTest REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
include(GoogleTest)

# The terminal harness: runs the real binary under a pseudo-terminal and reads
# its screen through libvterm.
file(GLOB harness_sources CONFIGURE_DEPENDS tests/harness/*.cpp)
add_library(tallyvista_harness STATIC ${harness_sources})
target_include_directories(tallyvista_harness PUBLIC tests/harness)
target_link_libraries(tallyvista_harness PUBLIC PkgConfig::VTERM PRIVATE tallyvista_test_support)
tallyvista_options(tallyvista_harness)
target_compile_definitions(tallyvista_harness PRIVATE TALLYVISTA_BINARY="$<TARGET_FILE:tallyvista>")

include(cmake/test_support.cmake)

# One test program per folder under tests/. Each links its own layer and the
# layers below it, never one above: a test of calc cannot reach the file
# commands. A folder named after a folder of src/ tests that layer; the
# others are listed here: the pty tests drive the real binary and need only
# the model, and so do the tests of the shared support.
set(TALLYVISTA_TEST_LAYERS pty:model support:model)
foreach(layer IN LISTS TALLYVISTA_LAYERS)
  list(APPEND TALLYVISTA_TEST_LAYERS ${layer}:${layer})
endforeach()
set(test_dirs harness)  # the harness is a library, above
foreach(pair IN LISTS TALLYVISTA_TEST_LAYERS)
  string(REGEX REPLACE ":.*" "" dir "${pair}")
  list(APPEND test_dirs ${dir})
endforeach()
file(GLOB test_entries LIST_DIRECTORIES true CONFIGURE_DEPENDS
  RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR}/tests/*)
foreach(dir IN LISTS test_entries)
  if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests/${dir} AND NOT dir IN_LIST test_dirs)
    file(GLOB stray CONFIGURE_DEPENDS tests/${dir}/*.cpp)
    if(stray)
      message(FATAL_ERROR "tests/${dir} is named after no folder of src/: "
        "give its layer in TALLYVISTA_TEST_LAYERS (cmake/tests.cmake)")
    endif()
  endif()
endforeach()
foreach(pair IN LISTS TALLYVISTA_TEST_LAYERS)
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 dir)
  list(GET pair 1 layer)
  file(GLOB test_sources CONFIGURE_DEPENDS tests/${dir}/*.cpp)
  if(NOT test_sources)
    continue()
  endif()
  add_executable(test_${dir} ${test_sources})
  target_link_libraries(test_${dir} PRIVATE tallyvista_${layer} tallyvista_harness
    tallyvista_test_support GTest::gtest_main)
  tallyvista_options(test_${dir})
  target_compile_definitions(test_${dir} PRIVATE
    TALLYVISTA_BINARY="$<TARGET_FILE:tallyvista>"
    TALLYVISTA_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  add_dependencies(test_${dir} tallyvista)
  gtest_discover_tests(test_${dir} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
  # Most of the work of compiling a test file is GoogleTest's header and what
  # its macros instantiate; compiled a few files at a time, each test program
  # does that work once per batch. Helpers of different files of one folder
  # then need different names.
  if(TALLYVISTA_UNITY_TESTS)
    set_target_properties(test_${dir} PROPERTIES UNITY_BUILD ON)
  endif()
endforeach()
