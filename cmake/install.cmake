# Installing Satrova like a Linux program (`cmake --install`, `cpack -G DEB`):
#
#   bin/satrova, bin/satrova-script, bin/satrova-gpx      the program, the script runner, the GPX export
#   share/satrova/                                        alarm.wav, bitmaps/, sounds/, demo/ (with the
#                                                         demo map on the demo's storage card)
#   share/applications/satrova.desktop                    the desktop entry
#   share/icons/hicolor/<N>x<N>/apps/satrova.png          the icon, drawn by tools/resgen
#   share/man/man1/satrova.1.gz                           the manual page
#
# The program finds share/satrova from its own file (bin/../share/satrova), so a tree staged
# below DESTDIR or moved as a whole works as installed.
include(GNUInstallDirs)

set(SATROVA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/satrova)
set(SATROVA_DATA_FULL ${CMAKE_INSTALL_FULL_DATADIR}/satrova)
file(RELATIVE_PATH satrova_data_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${SATROVA_DATA_FULL})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/profile.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS SATROVA_DATA_FROM_BIN="${satrova_data_from_bin}")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/sdl/command_line.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS SATROVA_VERSION="${PROJECT_VERSION}")

# The program, the runner and the users' tools (tools/satrova-<name>/). The build tools
# (tools/<name>/: the bitmap generator, the demo drive's generator) stay in the build.
install(TARGETS satrova RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET satrova-script)
  install(TARGETS satrova-script RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
set(satrova_tools)
foreach(dir ${TOOL_DIRS})
  get_filename_component(name ${dir} NAME)
  if(name MATCHES "^satrova-" AND TARGET ${name})
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    list(APPEND satrova_tools ${name})
  endif()
endforeach()

# The program folder: what the build copies beside the executables, without the sources.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${SATROVA_DATA_DIR}
  PATTERN "*.cpp" EXCLUDE PATTERN "*.h" EXCLUDE)
# The demo map with its POI files on the demo device's storage card, its reference points where
# the program reads them ("\Storage Card\My Documents\My GPS\Referent Points").
install(FILES ${SATROVA_DEMO_CARD_FILES} DESTINATION ${SATROVA_DATA_DIR}/demo/card)
install(FILES ${SATROVA_DEMO_REF_POINTS} DESTINATION "${SATROVA_DATA_DIR}/demo/card/${SATROVA_DEMO_REF_FOLDER}")

# The desktop's icon at the usual theme sizes, drawn by the bitmap generator.
set(satrova_icon_dir ${CMAKE_BINARY_DIR}/icons)
set(satrova_icon_files)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND satrova_icon_files ${satrova_icon_dir}/hicolor/${size}x${size}/apps/satrova.png)
endforeach()
add_custom_command(OUTPUT ${satrova_icon_files}
  COMMAND tool_resgen --icons ${CMAKE_SOURCE_DIR}/tools/resgen/land.txt ${satrova_icon_dir}
  DEPENDS tool_resgen ${CMAKE_SOURCE_DIR}/tools/resgen/land.txt
  COMMENT "Drawing the desktop icons")
add_custom_target(satrova_icons ALL DEPENDS ${satrova_icon_files})
install(DIRECTORY ${satrova_icon_dir}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/satrova.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The manual page, with the version and data folder filled in, compressed as Debian wants it.
configure_file(${CMAKE_SOURCE_DIR}/packaging/satrova.1 ${CMAKE_BINARY_DIR}/man/satrova.1 @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/satrova.1.gz
  COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/man/satrova.1
  DEPENDS ${CMAKE_BINARY_DIR}/man/satrova.1
  COMMENT "Compressing the manual page")
add_custom_target(satrova_manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/man/satrova.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/man/satrova.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The install test stages a full install, so everything installed must be built first.
if(TARGET test_install)
  target_compile_definitions(test_install PRIVATE SATROVA_CMAKE_COMMAND="${CMAKE_COMMAND}"
    SATROVA_INSTALL_PREFIX="${CMAKE_INSTALL_PREFIX}")
  add_dependencies(test_install satrova_icons satrova_manpage ${satrova_tools})
endif()

# The Debian package: `cpack -G DEB` in a build folder (scripts/package.sh). Its dependencies come
# from the libraries the executables link (dpkg-shlibdeps), plus the font the program draws with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME satrova)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Satrova")
set(CPACK_PACKAGE_CONTACT "Satrova developers <satrova@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "GPS companion for NMEA receivers on serial and Bluetooth links")
# The long description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Satrova reads a GPS receiver speaking NMEA 0183 over a serial port, gpsd
or a Bluetooth serial link and shows the fix in five views: GPS Info,
Satellite graph, Compass, Speed and Map, plus a Satellite Statistics table.
It logs raw NMEA, records and replays track logs, shows a calibrated map
image with points of interest and sounds a speed alarm. A demo drive is
included.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gpsd, bluez")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
