# SPDX-License-Identifier: MIT
# Installing the game the way Debian lays out games, and packaging it as a .deb:
#   <prefix>/games/tessarin                  the launcher (a shell script)
#   <prefix>/lib/games/tessarin/tessarin     the game itself
#   <prefix>/share/games/tessarin/           its pictures and sounds, the launcher's working folder
#   <prefix>/share/applications, icons/hicolor, metainfo, man/man6   desktop integration
#   <prefix>/share/doc/tessarin/changelog.gz, copyright
include(GNUInstallDirs)

set(TESSARIN_INSTALL_LAUNCHER_DIR games CACHE STRING "Folder of the tessarin launcher, under the prefix")
set(TESSARIN_INSTALL_GAME_DIR lib/games/tessarin CACHE STRING "Folder of the game executable, under the prefix")
set(TESSARIN_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/tessarin
    CACHE STRING "Folder of the game's pictures and sounds, under the prefix")
foreach(dir LAUNCHER GAME DATA)
  if(IS_ABSOLUTE "${TESSARIN_INSTALL_${dir}_DIR}")
    message(FATAL_ERROR "TESSARIN_INSTALL_${dir}_DIR must be relative to the prefix, so that the "
                        "installed game can be moved as a whole")
  endif()
endforeach()

set(TESSARIN_APP_ID org.tessarin.tessarin)
set(TESSARIN_MAINTAINER "The Tessarin team <tessarin@example.org>")
set(TESSARIN_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(TESSARIN_ICON_SIZES 32 48 64 128 256)   # the sizes tessarin_assets --icons draws
set(TESSARIN_DIST_DIR ${CMAKE_BINARY_DIR}/dist)

# The game's own window shows the ship icon, drawn by the asset generator.
target_sources(tessarin PRIVATE ${PROJECT_SOURCE_DIR}/dist/windowicon.cpp)
target_include_directories(tessarin PRIVATE ${TESSARIN_ICON_DIR})
add_dependencies(tessarin icons)

# The launcher finds the game and its data by paths relative to its own folder.
file(RELATIVE_PATH LAUNCHER_TO_DATA /${TESSARIN_INSTALL_LAUNCHER_DIR} /${TESSARIN_INSTALL_DATA_DIR})
file(RELATIVE_PATH LAUNCHER_TO_GAME /${TESSARIN_INSTALL_LAUNCHER_DIR} /${TESSARIN_INSTALL_GAME_DIR})
configure_file(dist/tessarin.in ${TESSARIN_DIST_DIR}/tessarin @ONLY)

# The release notes: the metainfo's releases and the Debian changelog, both from CHANGELOG.md,
# whose newest release is this version.
include(cmake/changelog.cmake)
tessarin_changelog_read(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/dist/changelog.in
                        "${TESSARIN_MAINTAINER}")
if(NOT TESSARIN_RELEASE_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's newest release is ${TESSARIN_RELEASE_VERSION}, but the "
                      "project's version is ${PROJECT_VERSION}: give the release its notes")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/dist/changelog.in)
# Written as it is (no configure_file: an item may hold an @ or a $), and only when it changed.
set(old_changelog "")
if(EXISTS ${TESSARIN_DIST_DIR}/changelog)
  file(READ ${TESSARIN_DIST_DIR}/changelog old_changelog)
endif()
if(NOT old_changelog STREQUAL TESSARIN_DEBIAN_CHANGELOG)
  file(WRITE ${TESSARIN_DIST_DIR}/changelog "${TESSARIN_DEBIAN_CHANGELOG}")
endif()
configure_file(dist/tessarin.metainfo.xml.in ${TESSARIN_DIST_DIR}/${TESSARIN_APP_ID}.metainfo.xml @ONLY)

install(PROGRAMS ${TESSARIN_DIST_DIR}/tessarin DESTINATION ${TESSARIN_INSTALL_LAUNCHER_DIR})
install(TARGETS tessarin RUNTIME DESTINATION ${TESSARIN_INSTALL_GAME_DIR})
# A stripped install (cmake --install --strip, and cpack) also drops what Debian's own packages
# drop: the compilers' banners in .comment and the .note section.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP AND EXISTS [[${CMAKE_STRIP}]])
    set(game \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TESSARIN_INSTALL_GAME_DIR}/tessarin\")
    execute_process(COMMAND [[${CMAKE_STRIP}]] --remove-section=.comment --remove-section=.note
                            \"\${game}\" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR \"strip could not take .comment out of \${game}\")
    endif()
  endif()
")
install(FILES ${TESSARIN_GAME_DIR}/blocks.bmp ${TESSARIN_GAME_DIR}/sprites.bmp
              ${TESSARIN_GAME_DIR}/back.bmp ${TESSARIN_GAME_DIR}/calyxlogo.bmp
              ${TESSARIN_GAME_DIR}/tessarinlogo.bmp
        DESTINATION ${TESSARIN_INSTALL_DATA_DIR})
install(FILES ${TESSARIN_GAME_DIR}/audio/shoot.wav ${TESSARIN_GAME_DIR}/audio/explode.wav
              ${TESSARIN_GAME_DIR}/audio/launch.wav
        DESTINATION ${TESSARIN_INSTALL_DATA_DIR}/audio)
foreach(size ${TESSARIN_ICON_SIZES})
  install(FILES ${TESSARIN_ICON_DIR}/tessarin-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tessarin.png)
endforeach()
install(FILES ${TESSARIN_DIST_DIR}/${TESSARIN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The machine-readable Debian copyright file, with the licence text of LICENSE (the MIT licence,
# which Debian calls Expat), installed plain as Debian requires.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE TESSARIN_LICENSE)
if(NOT TESSARIN_LICENSE MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE lacks a line 'Copyright (c) YEAR HOLDER' and the licence after it")
endif()
set(TESSARIN_COPYRIGHT "${CMAKE_MATCH_1}")
string(REPLACE "\n\n" "\n.\n" TESSARIN_LICENSE_TEXT "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " TESSARIN_LICENSE_TEXT " ${TESSARIN_LICENSE_TEXT}")
configure_file(dist/copyright.in ${TESSARIN_DIST_DIR}/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
install(FILES ${TESSARIN_DIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

find_program(TESSARIN_GZIP gzip REQUIRED)

# The desktop entry and the man page name installed paths, so they are written at install time,
# when the prefix is known for certain (cmake --install --prefix, cpack).
install(CODE "
  set(TESSARIN_SOURCE_DIR [[${PROJECT_SOURCE_DIR}]])
  set(PROJECT_VERSION [[${PROJECT_VERSION}]])
  set(TESSARIN_RELEASE_DATE [[${TESSARIN_RELEASE_DATE}]])
  set(TESSARIN_DIST_DIR [[${TESSARIN_DIST_DIR}]])
  set(TESSARIN_INSTALL_LAUNCHER_DIR [[${TESSARIN_INSTALL_LAUNCHER_DIR}]])
  set(TESSARIN_INSTALL_DATA_DIR [[${TESSARIN_INSTALL_DATA_DIR}]])
  set(TESSARIN_APPLICATIONS_DIR [[${CMAKE_INSTALL_DATADIR}/applications]])
  set(TESSARIN_MAN6_DIR [[${CMAKE_INSTALL_MANDIR}/man6]])
  set(TESSARIN_DOC_DIR [[${CMAKE_INSTALL_DOCDIR}]])
  set(TESSARIN_GZIP [[${TESSARIN_GZIP}]])
  set(TESSARIN_MAINTAINER [[${TESSARIN_MAINTAINER}]])
  include([[${PROJECT_SOURCE_DIR}/cmake/install-texts.cmake]])
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessarin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TESSARIN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "flip-screen shoot-'em-up through 73 rooms")
# Debian wraps the long description at 80 columns.
set(CPACK_PACKAGE_DESCRIPTION [[
Steer a small ship through 73 screen-sized rooms of caverns, shafts and
corridors, past alien waves, droppers, fountains and destructible blocks,
with a forward gun and a choice of Rockets, Homers and Bouncers. Find the
Mace on the way: it circles the ship on its chain.]])
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the libraries linked: liballegro4.4, libsdl2-2.0-0 (>= 2.24.0), libasound2 and libc6.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# Installs with DESTDIR, so that the texts written at install time name /usr, not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
