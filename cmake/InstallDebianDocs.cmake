# Run by the install of the Debian package's files (see Package.cmake): the manual page and the
# changelog gzipped as Debian keeps them, and the copyright file with the full texts of the
# licences it names that /usr/share/common-licenses lacks. Set before: VORN_DEB_SOURCE (the
# packaging/ folder), VORN_DEB_STAGING (a folder of the build), VORN_DEB_FONTS (the asset tree's
# fonts/, which holds the licence texts) and VORN_DEB_DESTINATION (the install prefix).

set(file_permissions PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(MAKE_DIRECTORY "${VORN_DEB_STAGING}")

# gzip -9n: the best compression and no name or time stamp in the header, so the same page gives
# the same bytes on every build.
function(vorn_gzip source target)
  configure_file("${source}" "${VORN_DEB_STAGING}/${target}" COPYONLY)
  execute_process(COMMAND gzip -9nf "${VORN_DEB_STAGING}/${target}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()

vorn_gzip("${VORN_DEB_SOURCE}/vorn.6" vorn.6)
file(INSTALL DESTINATION "${VORN_DEB_DESTINATION}/share/man/man6" TYPE FILE ${file_permissions}
     FILES "${VORN_DEB_STAGING}/vorn.6.gz")

# A package whose version has no Debian revision is native, and a native package's Debian
# changelog is named changelog.gz.
vorn_gzip("${VORN_DEB_SOURCE}/changelog" changelog)

# A licence paragraph of the copyright file: the name, then the text indented by a space, an empty
# line written as " .".
function(vorn_licence_paragraph name text out)
  string(STRIP "${text}" text)
  string(REGEX REPLACE "[ \t]+\n" "\n" text "${text}")
  string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" text "${text}")
  string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text "${text}")
  set(${out} "License: ${name}\n ${text}\n" PARENT_SCOPE)
endfunction()

# The OFL's text is in Orbitron's licence file after its copyright lines; the Expat text is the
# licence of the Orbitron npm package, without its copyright line.
file(READ "${VORN_DEB_FONTS}/LICENSE-Orbitron.txt" orbitron)
string(FIND "${orbitron}" "SIL OPEN FONT LICENSE Version 1.1" at)
file(READ "${VORN_DEB_FONTS}/LICENSE-Orbitron-package.txt" expat)
string(FIND "${expat}" "Permission is hereby granted" expat_at)
if(at EQUAL -1 OR expat_at EQUAL -1)
  message(FATAL_ERROR "the fonts' licence files in ${VORN_DEB_FONTS} do not hold the OFL and Expat texts")
endif()
string(SUBSTRING "${orbitron}" ${at} -1 ofl)
string(SUBSTRING "${expat}" ${expat_at} -1 expat)
vorn_licence_paragraph(OFL-1.1 "${ofl}" ofl_paragraph)
vorn_licence_paragraph(Expat "${expat}" expat_paragraph)
file(READ "${VORN_DEB_SOURCE}/copyright" copyright)
file(WRITE "${VORN_DEB_STAGING}/copyright" "${copyright}\n${ofl_paragraph}\n${expat_paragraph}")

file(INSTALL DESTINATION "${VORN_DEB_DESTINATION}/share/doc/vorn" TYPE FILE ${file_permissions}
     FILES "${VORN_DEB_STAGING}/changelog.gz" "${VORN_DEB_STAGING}/copyright")
