# SPDX-License-Identifier: MIT
# The Debian step of cpack -G DEB, run on the staged files before they are packed: the
# manual page compressed, changelog.gz made from NEWS.md, the copyright file and, for the
# static binary, the lintian overrides put in; LICENSE and NEWS.md give way to them.
cmake_minimum_required(VERSION 3.19)

set(src "${CPACK_KTAMRO_SOURCE_DIR}")
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${usr}/share/doc/${CPACK_PACKAGE_NAME}")
find_program(GZIP gzip REQUIRED)

# Compresses FILE into FILE.gz as Debian does (gzip -9n: no name, no time stamp) and
# removes FILE.
function(debian_gzip file)
  execute_process(COMMAND "${GZIP}" -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${file}: ${status}")
  endif()
  file(CHMOD "${file}.gz" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

# Copies FROM to TO (a path in the package), readable by all.
function(debian_file from to)
  get_filename_component(dir "${to}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(CHMOD "${dir}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  configure_file("${from}" "${to}" COPYONLY)
  file(CHMOD "${to}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

# The date YYYY-MM-DD as a Debian changelog date (RFC 5322, midnight UTC) in OUT.
function(debian_date ymd out)
  if(NOT ymd MATCHES "^([0-9][0-9][0-9][0-9])-([01][0-9])-([0-3][0-9])$")
    message(FATAL_ERROR "NEWS.md: '${ymd}' is not a date YYYY-MM-DD")
  endif()
  set(year ${CMAKE_MATCH_1})
  set(day ${CMAKE_MATCH_3})
  math(EXPR m "${CMAKE_MATCH_2}")
  math(EXPR d "${CMAKE_MATCH_3}")
  if(m LESS 1 OR m GREATER 12 OR d LESS 1 OR year LESS 1970)
    message(FATAL_ERROR "NEWS.md: '${ymd}' is not a date YYYY-MM-DD")
  endif()
  # Days since 1970-01-01, counting the years from March (so that February ends them).
  math(EXPR y "${year}")
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR mp "(${m} + 9) % 12")
  math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  # 1970-01-01 was a Thursday.
  set(weekdays Thu Fri Sat Sun Mon Tue Wed)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  math(EXPR weekday "${days} % 7")
  math(EXPR month "${m} - 1")
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${month} month_name)
  set(${out} "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# The lines of FILE in OUT, one list element each, with the list separator ";" kept as the
# placeholder "<semicolon>" (a line may hold semicolons and brackets).
function(read_lines file out)
  file(READ "${file}" text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# One NEWS.md line as a changelog line: a list item "- " becomes "* ", Markdown's
# backticks go, and the placeholders of read_lines are put back.
function(changelog_line line out)
  string(REGEX REPLACE "^- " "* " line "${line}")
  string(REPLACE "`" "" line "${line}")
  string(REPLACE "<open>" "[" line "${line}")
  string(REPLACE "<close>" "]" line "${line}")
  string(REPLACE "<semicolon>" ";" line "${line}")
  set(${out} "  ${line}\n" PARENT_SCOPE)
endfunction()

# NEWS.md as a Debian changelog in OUT. Each "## VERSION (YYYY-MM-DD)" section is an entry
# for that version; an "## Unreleased" section on top is an UNRELEASED entry, for the
# package version, or after it ("+unreleased") when that version has a section of its own.
function(news_to_changelog news version maintainer out)
  read_lines("${news}" lines)
  set(versions "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## ([0-9][^ ]*) ")
      list(APPEND versions "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  string(TIMESTAMP now "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(text "")
  set(trailer "")
  set(gap "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## Unreleased$")
      set(entry "${version}")
      if(version IN_LIST versions)
        set(entry "${version}+unreleased")
      endif()
      set(gap "")
      string(APPEND text "${trailer}${CPACK_PACKAGE_NAME} (${entry}) UNRELEASED; urgency=medium\n\n")
      set(trailer "\n -- ${maintainer}  ${now}\n\n")
    elseif(line MATCHES "^## ([0-9][^ ]*) \\(([^)]*)\\)$")
      set(entry "${CMAKE_MATCH_1}")
      debian_date("${CMAKE_MATCH_2}" date)
      set(gap "")
      string(APPEND text "${trailer}${CPACK_PACKAGE_NAME} (${entry}) unstable; urgency=medium\n\n")
      set(trailer "\n -- ${maintainer}  ${date}\n\n")
    elseif(line MATCHES "^## ")
      message(FATAL_ERROR "NEWS.md: '${line}' is neither '## Unreleased' nor '## VERSION (YYYY-MM-DD)'")
    elseif(trailer STREQUAL "")
      # The title and the words above the first section are not part of any entry.
    elseif(line STREQUAL "")
      # A blank line inside an entry is kept, none at its start or end.
      if(NOT text MATCHES "\n\n$")
        set(gap "\n")
      endif()
    else()
      changelog_line("${line}" changed)
      string(APPEND text "${gap}${changed}")
      set(gap "")
    endif()
  endforeach()
  if(NOT text MATCHES "^${CPACK_PACKAGE_NAME} \\(${version}[)+]")
    message(FATAL_ERROR "NEWS.md: its newest section is not for ${version} nor 'Unreleased'")
  endif()
  string(APPEND text "${trailer}")
  string(REGEX REPLACE "\n\n$" "\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

debian_gzip("${usr}/share/man/man1/ktamro.1")

news_to_changelog("${src}/NEWS.md" "${CPACK_KTAMRO_VERSION}" "${CPACK_KTAMRO_MAINTAINER}" changelog)
file(WRITE "${doc}/changelog" "${changelog}")
debian_gzip("${doc}/changelog")
file(REMOVE "${doc}/NEWS.md" "${doc}/LICENSE")

debian_file("${src}/packaging/copyright" "${doc}/copyright")
if(CPACK_KTAMRO_STATIC)
  debian_file("${src}/packaging/lintian-overrides" "${usr}/share/lintian/overrides/${CPACK_PACKAGE_NAME}")
endif()
