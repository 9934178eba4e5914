# SPDX-License-Identifier: MIT
# Run by cmake --install: writes the desktop entry and the man page, which name the installed
# launcher and data folder, straight into their place under DESTDIR and the prefix, and the
# changelog beside them.

# Installs FILE at DESTDIR + prefix + RELATIVE, gzip-compressed the way Debian ships manuals and
# changelogs (gzip -9n: no name, no time, so the same text gives the same bytes), ".gz" added.
function(tessarin_install_gzip file relative)
  set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${relative}.gz")
  get_filename_component(folder "${target}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  execute_process(COMMAND "${TESSARIN_GZIP}" -9n -c "${file}" OUTPUT_FILE "${target}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not write ${target}")
  endif()
  message(STATUS "Installing: ${target}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# One text file, configured from a template in dist/, written to DESTDIR + prefix + relative path,
# or with GZIP compressed by tessarin_install_gzip.
function(tessarin_install_text template relative)
  set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${relative}")
  if(ARGV2 STREQUAL GZIP)
    configure_file("${TESSARIN_SOURCE_DIR}/dist/${template}" "${target}.plain" @ONLY)
    tessarin_install_gzip("${target}.plain" "${relative}")
    file(REMOVE "${target}.plain")
  else()
    configure_file("${TESSARIN_SOURCE_DIR}/dist/${template}" "${target}" @ONLY)
    message(STATUS "Installing: ${target}")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
  endif()
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# The Exec key of a desktop entry: the launcher's full path, quoted as the desktop entry rules ask
# when it holds a reserved character, then escaped as a desktop string.
function(tessarin_desktop_exec path out)
  if(path MATCHES "[\n\r\t]")
    set(${out} tessarin PARENT_SCOPE)   # no way to write it; fall back on the search path
    return()
  endif()
  string(REPLACE "%" "%%" exec "${path}")
  if(exec MATCHES "[] \"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
    set(exec "\"${exec}\"")
  endif()
  string(REPLACE "\\" "\\\\" exec "${exec}")
  set(${out} "${exec}" PARENT_SCOPE)
endfunction()

tessarin_desktop_exec("${CMAKE_INSTALL_PREFIX}/${TESSARIN_INSTALL_LAUNCHER_DIR}/tessarin"
                      TESSARIN_DESKTOP_EXEC)
tessarin_install_text(tessarin.desktop.in "${TESSARIN_APPLICATIONS_DIR}/tessarin.desktop")

# roff takes a backslash as an escape.
string(REPLACE "\\" "\\e" TESSARIN_FULL_DATA_DIR "${CMAKE_INSTALL_PREFIX}/${TESSARIN_INSTALL_DATA_DIR}")
tessarin_install_text(tessarin.6.in "${TESSARIN_MAN6_DIR}/tessarin.6" GZIP)
# The changelog, written from CHANGELOG.md when the build was configured.
tessarin_install_gzip("${TESSARIN_DIST_DIR}/changelog" "${TESSARIN_DOC_DIR}/changelog")
