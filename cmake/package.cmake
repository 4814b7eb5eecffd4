# A Debian package of what the install rules put in place: cpack -G DEB in a
# configured build tree (make package does it for the release build).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallyvista)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tallyvista Developers")
set(CPACK_PACKAGE_CONTACT "Tallyvista Developers <developers@tallyvista.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen loan-analysis worksheet for a text terminal")
set(CPACK_PACKAGE_DESCRIPTION
  "Tallyvista is an interactive worksheet for a purchase financed by a loan.
It shows the terms of the loan (price, down payment, term, rate, payment
dates, balloon, payments made) on one 80 by 25 terminal screen and keeps
every dependent value in step after each change. Beside the worksheet it
shows an amortization schedule, a bar graph of the loan's sums and help
pages, and it saves an analysis as a plain text report that it can read
back.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tallyvista Developers <developers@tallyvista.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The C and C++ runtime dependencies are read from the binary by dpkg-shlibdeps;
# the architecture is the one dpkg --print-architecture reports.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

include(CPack)
