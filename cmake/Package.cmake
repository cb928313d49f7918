# The install package: `make package` writes a .deb into build/<preset>/package with the game in
# /usr/bin, its assets in /usr/share/brackenmaw (where the game looks when none sit beside it), a
# desktop entry, the icon at every hicolor size, and the licences of what the game links and ships.
if(NOT TARGET brackenmaw)
  return()
endif()

install(TARGETS brackenmaw RUNTIME DESTINATION bin)
# The build's stamp files start with a dot and stay behind.
install(DIRECTORY ${BM_ASSETS_DIR}/ DESTINATION share/brackenmaw PATTERN ".*" EXCLUDE)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/brackenmaw.desktop DESTINATION share/applications)
install(DIRECTORY ${BM_ICON_DIR}/ DESTINATION share/icons/hicolor PATTERN ".*" EXCLUDE)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION share/doc/brackenmaw)

# The Debian packages whose code the game links (SDL and its image, mixer and text libraries, the
# C and C++ runtimes), compiles in (the JSON reader) or ships (the fonts): their own licence files,
# as this machine has them. tests/e2e/package_install.sh checks the list against the binary.
set(BM_LICENSED_PACKAGES
    libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0
    libstdc++6 libgcc-s1 libc6 nlohmann-json3-dev fonts-liberation)
foreach(pkg ${BM_LICENSED_PACKAGES})
  set(file /usr/share/doc/${pkg}/copyright)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "No licence file ${file}: install ${pkg} (scripts/install-deps)")
  endif()
  install(FILES ${file} DESTINATION share/doc/brackenmaw/licences RENAME ${pkg})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brackenmaw)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Brackenmaw developers")
set(CPACK_PACKAGE_CONTACT "The Brackenmaw developers <brackenmaw@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "zombie action game: swipe to slash, tap to shoot")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Zombies close in across a street at night. A swipe slashes with the blade or\n"
    " chainsaw in hand, a tap fires the shotgun or rifle. Earn cash by beating the\n"
    " day's best, and spend it on weapons, armour and supplies.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
