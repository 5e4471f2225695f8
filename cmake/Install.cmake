# The installed game: `cmake --install` puts the program, its file-system module, the sample game packed as a
# release ships it, and the desktop files under the usual prefix layout; `cpack -G DEB` makes the Debian package.
include(GNUInstallDirs)

set(GAME_PROGRAM hidden-adventure)
set(GAME_APP_ID org.hiddenadventure.HiddenAdventure)
set(GAME_RELEASE_DATE 2025-06-01)
set(GAME_ICON_SIZES 16 24 32 48 64 128 256)
set(GAME_BIN_DIR ${CMAKE_INSTALL_BINDIR})
set(GAME_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/${GAME_PROGRAM})
set(GAME_DATA_DIR ${CMAKE_INSTALL_DATADIR}/${GAME_PROGRAM})

# The program finds its module and its data from its own folder, so the layout is compiled in as paths relative
# to the program's folder: the same for any prefix, the package's included.
file(RELATIVE_PATH game_module_from_program /prefix/${GAME_BIN_DIR} /prefix/${GAME_MODULE_DIR})
file(RELATIVE_PATH game_data_from_program /prefix/${GAME_BIN_DIR} /prefix/${GAME_DATA_DIR})
set_property(SOURCE ${PROJECT_SOURCE_DIR}/platform/InstallLayout.cpp DIRECTORY ${PROJECT_SOURCE_DIR}/platform
  APPEND PROPERTY COMPILE_DEFINITIONS
    GAME_VERSION="${PROJECT_VERSION}"
    GAME_MODULE_DIR_FROM_PROGRAM="${game_module_from_program}"
    GAME_DATA_DIR_FROM_PROGRAM="${game_data_from_program}")

# The sample game's data in its pack; the splash pictures stay beside it, where the splash lists them.
set(game_release ${CMAKE_BINARY_DIR}/release)
file(GLOB_RECURSE game_data_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/sample-data/Data/*)
add_custom_command(OUTPUT ${game_release}/Packs/pack.dat
  COMMAND packbuilder ${PROJECT_SOURCE_DIR}/sample-data ${game_release}/Packs/pack.dat Data
  DEPENDS packbuilder ${game_data_files}
  COMMENT "Packing the sample game's data"
  VERBATIM)

set(game_icons "")
foreach(size ${GAME_ICON_SIZES})
  list(APPEND game_icons ${game_release}/icons/${size}x${size}/apps/${GAME_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${game_icons}
  COMMAND gen_icon ${game_release}/icons ${GAME_APP_ID} ${GAME_ICON_SIZES}
  DEPENDS gen_icon
  COMMENT "Drawing the desktop icon"
  VERBATIM)

configure_file(${PROJECT_SOURCE_DIR}/dist/${GAME_APP_ID}.metainfo.xml.in
  ${game_release}/${GAME_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/dist/${GAME_PROGRAM}.6.in ${game_release}/${GAME_PROGRAM}.6 @ONLY)
add_custom_command(OUTPUT ${game_release}/${GAME_PROGRAM}.6.gz
  COMMAND gzip -9 -n -f -k ${game_release}/${GAME_PROGRAM}.6
  DEPENDS ${game_release}/${GAME_PROGRAM}.6
  VERBATIM)

add_custom_target(game_release_files ALL
  DEPENDS ${game_release}/Packs/pack.dat ${game_icons} ${game_release}/${GAME_PROGRAM}.6.gz)

# The program under its installed name; the build keeps calling it "game" for the tests.
install(PROGRAMS $<TARGET_FILE:game> DESTINATION ${GAME_BIN_DIR} RENAME ${GAME_PROGRAM})
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${GAME_BIN_DIR}/${GAME_PROGRAM}\")
  endif()")
install(TARGETS VFS LIBRARY DESTINATION ${GAME_MODULE_DIR})
install(FILES ${game_release}/Packs/pack.dat DESTINATION ${GAME_DATA_DIR}/Packs)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/sample-data/branding/ DESTINATION ${GAME_DATA_DIR}/branding)
install(FILES ${PROJECT_SOURCE_DIR}/dist/${GAME_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${game_release}/${GAME_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${game_release}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${game_release}/${GAME_PROGRAM}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package. Its dependencies are the packages of the libraries the program and the module link
# (found by dpkg-shlibdeps), and the GL and EGL dispatch libraries the engine loads at run time through SDL (they
# bring the Mesa drivers).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${GAME_PROGRAM})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hidden-object adventure with puzzles and physics levels")
set(CPACK_PACKAGE_DESCRIPTION "A single-player adventure: travel a map of locations, find the objects hidden in
painted scenes, solve jigsaws, word games and a match-3 board, and place gadgets in physics levels until the
machine reaches its goal.")
set(CPACK_PACKAGE_CONTACT "The Hidden Adventure developers <developers@hiddenadventure.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
include(CPack)
