# Install rules: the program, its manual page and the README, under
# CMAKE_INSTALL_PREFIX (and DESTDIR when it is set, as cmake --install and
# make install both honour it).
include(GNUInstallDirs)

# Manual pages are installed compressed, as man-db and Debian expect. -n keeps
# the name and time stamp out of the gzip header, so the same page gives the
# same bytes on every build.
set(TALLYVISTA_MAN_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/doc/tallyvista.1)
set(TALLYVISTA_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/tallyvista.1.gz)
add_custom_command(
  OUTPUT ${TALLYVISTA_MAN_PAGE}
  COMMAND gzip -9 -n -c ${TALLYVISTA_MAN_SOURCE} > ${TALLYVISTA_MAN_PAGE}
  DEPENDS ${TALLYVISTA_MAN_SOURCE}
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(tallyvista_man ALL DEPENDS ${TALLYVISTA_MAN_PAGE})

# The install test installs from this build tree with the cmake that
# configured it, so it needs the page built.
if(TARGET test_app)
  add_dependencies(test_app tallyvista_man)
  target_compile_definitions(test_app PRIVATE TALLYVISTA_CMAKE="${CMAKE_COMMAND}")
endif()

install(TARGETS tallyvista RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TALLYVISTA_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
