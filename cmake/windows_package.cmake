# The Windows installation is one folder to put on PATH: the programs, a README for Windows, the
# licence and the manual pages as HTML. cpack -G ZIP packs it as rondo-VERSION-win64.zip.
install(TARGETS ${programs} RUNTIME DESTINATION .)
# The zip's own README tells how to run the programs on Windows; building them is the business of
# the source tree's README.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt DESTINATION .)
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
endif()

# kvxprep.exe holds its libraries: their licences, and how a user relinks it with changed ones.
if(RONDO_HAVE_KVXPREP)
  set(windows_libraries_prefix ${RONDO_WINDOWS_LIBRARIES}/prefix)
  file(STRINGS ${windows_libraries_prefix}/versions.txt library_lines)
  set(RONDO_WINDOWS_LIBRARY_VERSIONS "")
  foreach(line ${library_lines})
    string(REPLACE " " ";" fields "${line}")
    list(GET fields 0 source_package)
    list(GET fields 1 source_version)
    string(APPEND RONDO_WINDOWS_LIBRARY_VERSIONS "  ${source_package} ${source_version}\n")
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/LIBRARIES.txt.in
                 ${PROJECT_BINARY_DIR}/LIBRARIES.txt @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/LIBRARIES.txt DESTINATION .)
  install(DIRECTORY ${windows_libraries_prefix}/licenses/ DESTINATION licenses)
endif()

# Windows has no man: the pages go in as HTML. Debian's groff-base has no HTML device, so the
# full groff package is needed; without it the folder has no pages and configuring says so.
find_program(GROFF_PROGRAM groff)
if(GROFF_PROGRAM)
  execute_process(COMMAND ${GROFF_PROGRAM} -Thtml -man
                  INPUT_FILE ${PROJECT_SOURCE_DIR}/man/kvxinfo.1
                  RESULT_VARIABLE groff_html_result OUTPUT_QUIET ERROR_QUIET)
endif()
if(GROFF_PROGRAM AND groff_html_result EQUAL 0)
  foreach(page ${programs})
    set(html ${PROJECT_BINARY_DIR}/man/${page}.html)
    add_custom_command(OUTPUT ${html}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
                       COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/man_to_html.sh
                               ${PROJECT_SOURCE_DIR}/man/${page}.1 ${html}
                       DEPENDS ${PROJECT_SOURCE_DIR}/man/${page}.1
                               ${PROJECT_SOURCE_DIR}/cmake/man_to_html.sh
                       WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
                       VERBATIM)
    list(APPEND manual_pages ${html})
  endforeach()
  add_custom_target(manual_pages ALL DEPENDS ${manual_pages})
  install(FILES ${manual_pages} DESTINATION .)
else()
  message(WARNING "groff with its HTML device (Debian package groff) was not found: "
                  "the manual pages are left out of the Windows package")
endif()

set(CPACK_PACKAGE_NAME rondo)
set(CPACK_PACKAGE_VENDOR "the RONDO developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "WAVE to kvx sample converter, with kvxinfo and kvx2wav")
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME rondo-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
include(CPack)
