# Run by `cmake --install`: writes the desktop entry with the installed program's path in Exec and
# installs it. Set before: VORN_DESKTOP_SOURCE, VORN_DESKTOP_STAGING, VORN_DESKTOP_PROGRAM and
# VORN_DESKTOP_DESTINATION (see Install.cmake).

# Exec takes a quoted argument: inside the quotes ", `, $ and \ are escaped with a backslash, and
# the entry's own string escaping then doubles every backslash; a percent sign is written twice.
set(exec "${VORN_DESKTOP_PROGRAM}")
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\"" "\\\"" exec "${exec}")
string(REPLACE "`" "\\`" exec "${exec}")
string(REPLACE "$" "\\$" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
set(VORN_DESKTOP_EXEC "\"${exec}\"")
configure_file("${VORN_DESKTOP_SOURCE}" "${VORN_DESKTOP_STAGING}/vorn.desktop" @ONLY)
file(INSTALL DESTINATION "${VORN_DESKTOP_DESTINATION}" TYPE FILE FILES "${VORN_DESKTOP_STAGING}/vorn.desktop")
