find_package(GTest REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
include(GoogleTest)

# The terminal harness: runs the real binary under a pseudo-terminal and reads
# its screen through libvterm.
file(GLOB harness_sources CONFIGURE_DEPENDS tests/harness/*.cpp)
add_library(tallyvista_harness STATIC ${harness_sources})
target_include_directories(tallyvista_harness PUBLIC tests/harness)
target_link_libraries(tallyvista_harness PUBLIC PkgConfig::VTERM tallyvista_lib)
tallyvista_options(tallyvista_harness)
target_compile_definitions(tallyvista_harness PRIVATE TALLYVISTA_BINARY="$<TARGET_FILE:tallyvista>")

# One test program per subsystem folder under tests/, so a subsystem's tests
# build and run on their own.
set(TALLYVISTA_TEST_DIRS core calc console entry reports file screen)
foreach(dir IN LISTS TALLYVISTA_TEST_DIRS)
  file(GLOB test_sources CONFIGURE_DEPENDS tests/${dir}/*.cpp)
  if(NOT test_sources)
    continue()
  endif()
  add_executable(test_${dir} ${test_sources})
  target_link_libraries(test_${dir} PRIVATE tallyvista_lib tallyvista_harness GTest::gtest_main)
  tallyvista_options(test_${dir})
  target_compile_definitions(test_${dir} PRIVATE
    TALLYVISTA_BINARY="$<TARGET_FILE:tallyvista>"
    TALLYVISTA_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  add_dependencies(test_${dir} tallyvista)
  gtest_discover_tests(test_${dir} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endforeach()
