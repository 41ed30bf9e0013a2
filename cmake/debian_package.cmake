# The Linux installation: programs and compressed manual pages, and cpack -G DEB.
include(GNUInstallDirs)
install(TARGETS RONDO kvxinfo kvx2wav RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages, compressed as Debian installs them; without gzip they go in as they are.
find_program(GZIP_PROGRAM gzip)
foreach(page RONDO kvxinfo kvx2wav)
  set(source ${PROJECT_SOURCE_DIR}/man/${page}.1)
  if(GZIP_PROGRAM)
    set(compressed ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
    add_custom_command(OUTPUT ${compressed}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
                       COMMAND ${GZIP_PROGRAM} -9nc ${source} > ${compressed}
                       DEPENDS ${source}
                       VERBATIM)
    list(APPEND manual_pages ${compressed})
  else()
    list(APPEND manual_pages ${source})
  endif()
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${manual_pages})
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# cpack -G DEB: one package with the three programs and their manual pages.
set(CPACK_PACKAGE_NAME rondo)
set(CPACK_PACKAGE_VENDOR "the RONDO developers")
set(CPACK_PACKAGE_CONTACT "the RONDO developers <rondo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "WAVE to kvx sample converter, with kvxinfo and kvx2wav")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "RONDO turns mono 8-bit and 16-bit WAVE samples into kvx files for a sampler.\n kvxinfo shows and checks kvx headers; kvx2wav turns kvx files back into WAVE files.")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
find_program(DPKG_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
if(DPKG_SHLIBDEPS_PROGRAM)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
endif()
include(CPack)
