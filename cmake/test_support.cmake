# What the tests and the fuzz targets share (tests/support): header-only,
# included as "support/...". Its pieces need no layer above the model, so any
# test program may take any of them. Link it after the layers: their headers
# then come first in the include search.
include_guard(GLOBAL)
add_library(tallyvista_test_support INTERFACE)
target_include_directories(tallyvista_test_support INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
