# The Debian package, made by CPack in the build folder (cpack -G DEB) from the install rules:
# the program, its manual page, changelog and copyright file, the shell completion and the
# sample data set, with the library dependencies worked out by dpkg-shlibdeps. The version is
# the project's; scripts/package_test.sh checks the package with lintian.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zem56)
set(CPACK_PACKAGE_VENDOR "The zem56 developers")
set(CPACK_PACKAGE_CONTACT "${ZEM56_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "subsetting and format conversion for the ZEM 5.6 data set")
# One paragraph; the line ends stay, as a Debian description wants lines under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
"zem56 serves the statistical data set ZEM 5.6, yearly values of a set of
variables for a set of countries. It is a full-screen text-mode program that
copies the ticked countries, years and variables of the data file into a new
text file, and rewrites files in the data set's line layout with another
column separator, other symbols round the country name and another marker for
missing values. The same jobs also run from the command line, for scripts and
pipes.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What lintian is to pass over in the package, each with its reason: put into the package's
# staging folder only, not installed with the program.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/AddLintianOverrides.cmake)
set(CPACK_ZEM56_LINTIAN_OVERRIDES ${PROJECT_SOURCE_DIR}/cmake/lintian-overrides)
include(CPack)
