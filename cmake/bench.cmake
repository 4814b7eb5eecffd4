# The format sweep needs no benchmark library: every 32-bit pattern through
# the program's conversions, against snprintf. Run by hand, never by ctest.
find_package(Threads REQUIRED)
add_executable(format_sweep bench/format_sweep.cpp)
target_link_libraries(format_sweep PRIVATE tallyvista_model Threads::Threads)
tallyvista_options(format_sweep)

# The floor a save is measured against, a process as small as one gets.
add_executable(save_floor bench/save_floor.cpp)
tallyvista_options(save_floor)

find_package(benchmark REQUIRED)
file(GLOB bench_sources CONFIGURE_DEPENDS bench/*_bench.cpp)
foreach(src IN LISTS bench_sources)
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE tallyvista_file benchmark::benchmark_main)
  tallyvista_options(${name})
  target_compile_definitions(${name} PRIVATE TALLYVISTA_BINARY="$<TARGET_FILE:tallyvista>"
    SAVE_FLOOR_BINARY="$<TARGET_FILE:save_floor>")
  add_dependencies(${name} tallyvista save_floor)
endforeach()
