# SPDX-License-Identifier: MIT
# The release notes written from a changelog: what a good file gives in the metainfo and the Debian
# changelog, and the line each fault is refused with.
#   cmake -DSOURCE=SOURCE_FOLDER -DWORK=SCRATCH_FOLDER -P changelog_check.cmake
# Each case runs in a cmake of its own (-DFIXTURE=FILE), since a refused file stops the run.
cmake_minimum_required(VERSION 3.20)
include(${SOURCE}/cmake/changelog.cmake)

if(DEFINED FIXTURE)
  tessarin_changelog_read("${FIXTURE}" "${SOURCE}/dist/changelog.in" "Us <us@example.org>")
  message("newest ${TESSARIN_RELEASE_VERSION} ${TESSARIN_RELEASE_DATE}")
  file(WRITE "${FIXTURE}.xml" "${TESSARIN_RELEASES_XML}")
  file(WRITE "${FIXTURE}.debian" "${TESSARIN_DEBIAN_CHANGELOG}")
  return()
endif()

function(fail message)
  message(SEND_ERROR "changelog: ${message}")
endfunction()

# Runs the reader on TEXT; sets `out` to what it printed and `status` to its exit status.
function(read_text name text)
  set(fixture "${WORK}/${name}.md")
  file(WRITE "${fixture}" "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE} -DFIXTURE=${fixture}
                          -P ${CMAKE_CURRENT_LIST_FILE}
                  OUTPUT_VARIABLE printed ERROR_VARIABLE printed RESULT_VARIABLE result)
  string(REGEX REPLACE "[ \n]+" " " printed "${printed}")
  set(out "${printed}" PARENT_SCOPE)
  set(status "${result}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# A good file: two releases, a heading that feeds nothing, an item over several lines, and the
# characters that XML, CMake lists and configure_file would each take for their own, and items
# whose length or spaces fall about the 80th column of the Debian changelog.
set(w "word word word word word word word word word word word word word word word")   # 74 characters
set(long "Words enough to need more than one line of the Debian changelog, which")
string(APPEND long " wants 80 columns at most, and then a_word_far_longer_than_any_line_can_hold_")
string(APPEND long "at_all_so_that_it_stands_alone_on_its_line_of_the_entry end.")
read_text(good "# Changelog

Text before any release.

## 2.0.0 (2024-02-29)

- Fish & <chips>; `code`, @PROJECT_VERSION@ and \${HOME} as written.
- ${long}
- ${w} x
- ${w} xy
- ${w} x yy
- ${w} xy zz

## 1.9.0 (2000-03-01)

- One
  item on
  three lines.

## Before 1.9.0

Anything at all.
")
if(NOT status EQUAL 0 OR NOT out STREQUAL "newest 2.0.0 2024-02-29 ")
  fail("the good file: status ${status}, printed '${out}'")
endif()
file(READ "${WORK}/good.md.xml" xml)
foreach(want
    "<release version=\"2.0.0\" date=\"2024-02-29\">"
    "<li>Fish &amp; &lt;chips&gt;; code, @PROJECT_VERSION@ and \${HOME} as written.</li>"
    "<release version=\"1.9.0\" date=\"2000-03-01\">"
    "<li>One item on three lines.</li>")
  string(FIND "${xml}" "${want}" at)
  if(at LESS 0)
    fail("the metainfo releases lack '${want}':\n${xml}")
  endif()
endforeach()
string(FIND "${xml}" "Anything" at)
if(NOT at LESS 0)
  fail("a heading that is no release fed the metainfo:\n${xml}")
endif()

file(READ "${WORK}/good.md.debian" debian)
foreach(want
    "tessarin (2.0.0) unstable; urgency=medium\n\n  * Fish & <chips>; code, @PROJECT_VERSION@ and \${HOME} as written.\n"
    " -- Us <us@example.org>  Thu, 29 Feb 2024 00:00:00 +0000\n\ntessarin (1.9.0)"
    "  * One item on three lines.\n\n -- Us <us@example.org>  Wed, 01 Mar 2000 00:00:00 +0000\n")
  string(FIND "${debian}" "${want}" at)
  if(at LESS 0)
    fail("the Debian changelog lacks '${want}':\n${debian}")
  endif()
endforeach()
# Items of 80 columns and of 81, then ones with a space at the 80th column and at the 81st.
string(FIND "${debian}" "  * ${w} x\n  * ${w}\n    xy\n  * ${w} x\n    yy\n  * ${w}\n    xy zz\n" at)
if(at LESS 0)
  fail("the items of 80 and 81 columns were not broken at the 80th:\n${debian}")
endif()
# The long item: broken between words within 80 columns, the unbreakable word alone, nothing lost.
string(REGEX MATCH "  \\* Words enough[^*]*end\\.\n" entry "${debian}")
string(REGEX REPLACE "\n    " " " joined "${entry}")
if(NOT joined STREQUAL "  * ${long}\n")
  fail("the long item came out as:\n${entry}")
endif()
string(REPLACE "\n" ";" lines "${entry}")
foreach(line IN LISTS lines)
  string(LENGTH "${line}" length)
  if(length GREATER 80 AND NOT line MATCHES "^    a_word_far_longer[^ ]*$")
    fail("a Debian changelog line of ${length} columns: '${line}'")
  endif()
endforeach()

# Each fault: the file's name, the line and what is wrong.
set(head "# Changelog\n\n")
set(cases
  "no release|${head}Nothing yet.\n|no-release.md:1: no release"
  "a release with no item|${head}## 1.0.0 (2026-12-22)\n\n## 0.9.0 (2026-12-01)\n\n- x\n|no-item.md:3: release 1.0.0 lists no items"
  "a version of two numbers|${head}## 1.1 (2027-01-02)\n\n- x\n|two-numbers.md:3: a release heading is"
  "no date|${head}## 1.1.0\n\n- x\n|no-date.md:3: a release heading is"
  "month 13|${head}## 1.1.0 (2027-13-02)\n\n- x\n|month-13.md:3: no such date: 2027-13-02"
  "oldest first by date|${head}## 1.0.0 (2026-12-22)\n\n- x\n\n## 1.1.0 (2027-01-02)\n\n- y\n|oldest-date.md:7: release 1.1.0 (2027-01-02) is newer than the one above it"
  "oldest first by version|${head}## 1.0.0 (2027-01-02)\n\n- x\n\n## 1.1.0 (2027-01-02)\n\n- y\n|oldest-version.md:7: release 1.1.0 is not below 1.0.0"
  "two releases on one day|${head}## 1.1.0 (2027-01-02)\n\n- x\n\n## 1.0.0 (2027-01-02)\n\n- y\n|one-day.md:7: release 1.0.0 has the date of 1.1.0"
  "a line that is no item|${head}## 1.0.0 (2026-12-22)\n\nJust prose.\n|prose.md:5: in a release, each line is an item")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 what)
  list(GET fields 1 text)
  list(GET fields 2 want)
  string(REGEX MATCH "^[^:]+" file "${want}")
  string(REGEX REPLACE "\\.md$" "" name "${file}")
  read_text(${name} "${text}")
  string(FIND "${out}" "${WORK}/${want}" at)
  if(status EQUAL 0 OR at LESS 0)
    fail("${what}: status ${status}, printed '${out}', expected '${want}'")
  endif()
endforeach()
list(LENGTH cases count)
message(STATUS "changelog: a good file and ${count} faulty ones read as they should be")
