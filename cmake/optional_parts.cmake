# Which of the tests and the benchmarks are built. TALLYVISTA_TESTS and
# TALLYVISTA_BENCH each take ON (their packages are required), OFF, or AUTO,
# the default: built where their packages are found, so that a machine with
# a compiler and CMake alone still builds and installs the program. What AUTO
# leaves out is said in one line, with the packages that bring it back.
# Sets TALLYVISTA_BUILD_TESTS and TALLYVISTA_BUILD_BENCH.

set(TALLYVISTA_TESTS AUTO CACHE STRING
  "Build the tests: ON, OFF or AUTO (where GoogleTest and libvterm are found)")
set(TALLYVISTA_BENCH AUTO CACHE STRING
  "Build the benchmarks: ON, OFF or AUTO (where Google Benchmark is found)")
set_property(CACHE TALLYVISTA_TESTS PROPERTY STRINGS AUTO ON OFF)
set_property(CACHE TALLYVISTA_BENCH PROPERTY STRINGS AUTO ON OFF)

# `var` holds ON, OFF or AUTO in any of CMake's spellings of them.
function(tallyvista_part_wanted var out)
  string(TOUPPER "${${var}}" value)
  if(value STREQUAL "AUTO")
    set(${out} AUTO PARENT_SCOPE)
  elseif(${var})
    set(${out} ON PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()

set(left_out)          # "tests (GoogleTest not found)", ...
set(missing_packages)  # the Debian packages that bring them back

tallyvista_part_wanted(TALLYVISTA_TESTS tests_wanted)
set(TALLYVISTA_BUILD_TESTS ${tests_wanted})
if(tests_wanted STREQUAL "AUTO")
  # Looked for quietly: a package not found leaves the tests out, no more.
  set(not_found)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    list(APPEND not_found GoogleTest)
    list(APPEND missing_packages libgtest-dev)
  endif()
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(VTERM QUIET IMPORTED_TARGET vterm)
  endif()
  if(NOT VTERM_FOUND)
    list(APPEND not_found libvterm)
    list(APPEND missing_packages libvterm-dev)
    if(NOT PKG_CONFIG_FOUND)
      list(APPEND missing_packages pkg-config)
    endif()
  endif()
  if(not_found)
    list(JOIN not_found " and " names)
    list(APPEND left_out "tests (${names} not found)")
    set(TALLYVISTA_BUILD_TESTS OFF)
  else()
    set(TALLYVISTA_BUILD_TESTS ON)
  endif()
endif()

tallyvista_part_wanted(TALLYVISTA_BENCH bench_wanted)
set(TALLYVISTA_BUILD_BENCH ${bench_wanted})
if(bench_wanted STREQUAL "AUTO")
  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    set(TALLYVISTA_BUILD_BENCH ON)
  else()
    list(APPEND left_out "benchmarks (Google Benchmark not found)")
    list(APPEND missing_packages libbenchmark-dev)
    set(TALLYVISTA_BUILD_BENCH OFF)
  endif()
endif()

if(left_out)
  list(JOIN left_out ", " parts)
  list(JOIN missing_packages " " packages)
  message(STATUS "Not built: ${parts}; "
    "to build them: apt-get install ${packages}, or make test")
endif()
