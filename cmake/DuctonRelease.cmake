# The release and the names a distribution ships it under. The manual pages, the changelog,
# the AppStream metainfo and the package are configured from these.

# The day this version was released (YYYY-MM-DD); with the version, it dates every document.
set(DUCTON_RELEASE_DATE 2026-12-22)

# A distribution sets these; left as they are, the package claims no one's name or address.
set(DUCTON_APPSTREAM_ID "arpa.home.ducton" CACHE STRING
    "AppStream component id: the reverse domain name of the project's home; the default lies \
under home.arpa, which is no one's domain")
set(DUCTON_HOMEPAGE "" CACHE STRING "Home page URL of the package and the metainfo (none when empty)")
set(DUCTON_SCREENSHOT_URL "" CACHE STRING
    "URL of a PNG of the main window, for the metainfo (none when empty)")
set(DUCTON_MAINTAINER "" CACHE STRING
    "The package's maintainer, \"Name <address>\" (empty: an unofficial build)")

if(DUCTON_MAINTAINER)
  set(DUCTON_PACKAGE_MAINTAINER "${DUCTON_MAINTAINER}")
else()
  # .invalid is reserved never to be a real domain: a mail to it fails at once.
  set(DUCTON_PACKAGE_MAINTAINER "Unofficial build of Ducton <unofficial@ducton.invalid>")
endif()

# `iso` (YYYY-MM-DD) as Debian changelogs write a date: "Tue, 22 Dec 2026 12:00:00 +0000".
function(ducton_changelog_date iso out)
  if(NOT iso MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "A release date is YYYY-MM-DD, not '${iso}'")
  endif()
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  # Sakamoto's weekday rule, 0 for Sunday.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(days Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET days ${weekday} dayName)
  list(GET months ${index} monthName)
  set(${out} "${dayName}, ${CMAKE_MATCH_3} ${monthName} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

ducton_changelog_date(${DUCTON_RELEASE_DATE} DUCTON_CHANGELOG_DATE)
