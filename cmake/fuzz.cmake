# libFuzzer targets: built only with clang, in their own build tree (the
# `fuzz` preset). The library is instrumented for coverage and sanitizers.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "the fuzz targets need clang++ (use the fuzz preset)")
endif()
set(fuzz_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
target_compile_options(tallyvista_lib PRIVATE -fsanitize=fuzzer-no-link ${fuzz_flags})
file(GLOB fuzz_sources CONFIGURE_DEPENDS fuzz/*_fuzz.cpp)
foreach(src IN LISTS fuzz_sources)
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE tallyvista_lib)
  tallyvista_options(${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer ${fuzz_flags})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endforeach()
# The program itself links the instrumented library too.
target_link_options(tallyvista PRIVATE -fsanitize=address,undefined)
