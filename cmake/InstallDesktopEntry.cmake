# Run by `cmake --install`: writes the desktop entry with the installed program's path in Exec and
# installs it. Set before: VORN_DESKTOP_SOURCE, VORN_DESKTOP_STAGING, VORN_DESKTOP_PROGRAM and
# VORN_DESKTOP_DESTINATION (see Install.cmake).

# A path with none of the characters Exec reserves is written as it is (/usr/games/vorn, as menus
# and lintian expect it). Any other is quoted: inside the quotes ", `, $ and \ are escaped with a
# backslash, and the entry's own string escaping then doubles every backslash. A percent sign is
# written twice either way.
set(exec "${VORN_DESKTOP_PROGRAM}")
string(REPLACE "%" "%%" exec "${exec}")
set(plain TRUE)
foreach(reserved " " "\t" "\n" "\"" "'" "\\" ">" "<" "~" "|" "&" ";" "$" "*" "?" "#" "(" ")" "`")
  string(FIND "${exec}" "${reserved}" at)
  if(NOT at EQUAL -1)
    set(plain FALSE)
  endif()
endforeach()
if(plain)
  set(VORN_DESKTOP_EXEC "${exec}")
else()
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  set(VORN_DESKTOP_EXEC "\"${exec}\"")
endif()
configure_file("${VORN_DESKTOP_SOURCE}" "${VORN_DESKTOP_STAGING}/vorn.desktop" @ONLY)
file(INSTALL DESTINATION "${VORN_DESKTOP_DESTINATION}" TYPE FILE FILES "${VORN_DESKTOP_STAGING}/vorn.desktop")
