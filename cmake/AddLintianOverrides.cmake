# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once it has installed the package's files into its
# staging folder: adds the package's lintian overrides there, so that they go into the Debian
# package and nowhere else (an install of the program alone has no use for them).
set(prefix "${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT prefix)
  set(prefix /usr)
endif()
set(folder "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${prefix}/share/lintian/overrides")
configure_file("${CPACK_ZEM56_LINTIAN_OVERRIDES}" "${folder}/zem56" COPYONLY)
