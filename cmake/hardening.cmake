# SPDX-License-Identifier: MIT
# The distribution's hardening flags for every target: a position-independent executable, the
# stack protector, fortified libc calls, and relocations made read-only and resolved at start-up.
# Read from dpkg-buildflags with all its hardening features on, where it is installed (so a
# distribution's own choices and DEB_*_APPEND come through); else the same set, written here.
# The build type alone decides optimisation and debug information.
option(TESSARIN_HARDEN "Build with the distribution's hardening flags" ON)
if(NOT TESSARIN_HARDEN)
  return()
endif()

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(TESSARIN_HARDEN_CPPFLAGS -D_FORTIFY_SOURCE=2)
set(TESSARIN_HARDEN_CXXFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
set(TESSARIN_HARDEN_LDFLAGS -Wl,-z,relro -Wl,-z,now)

find_program(TESSARIN_DPKG_BUILDFLAGS dpkg-buildflags)
if(TESSARIN_DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # Run in the source folder: its path is what -ffile-prefix-map takes out of the binaries.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env
              "DEB_BUILD_MAINT_OPTIONS=hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}"
              ${TESSARIN_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g.*|O.*)$")
    set(TESSARIN_HARDEN_${kind} ${flags})
  endforeach()
endif()

# _FORTIFY_SOURCE needs the optimiser (without it the compiler warns, and -Werror fails), and
# it hides the calls AddressSanitizer watches, so neither a Debug nor a sanitizer build has it.
set(fortify ${TESSARIN_HARDEN_CPPFLAGS})
list(FILTER fortify INCLUDE REGEX "^-D_FORTIFY_SOURCE")
list(FILTER TESSARIN_HARDEN_CPPFLAGS EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
if(NOT TESSARIN_SANITIZE)
  foreach(flag ${fortify})
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
  endforeach()
endif()
add_compile_options(${TESSARIN_HARDEN_CPPFLAGS} ${TESSARIN_HARDEN_CXXFLAGS})
add_link_options(${TESSARIN_HARDEN_LDFLAGS})
