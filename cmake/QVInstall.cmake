# Install rules: the two libraries with versioned sonames, their headers in
# directories of their own, qvmap, pkg-config files and a CMake package.
include(CMakePackageConfigHelpers)

set(QV_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/QVGdiPlus)
set(QV_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS qvplatform qvgdiplus EXPORT QVGdiPlusTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${QV_PLATFORM_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qvplatform)
install(FILES ${PROJECT_SOURCE_DIR}/raster/gdiplus/exports/qvgdiplus.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qvgdiplus)
if(TARGET qvmap)
  install(TARGETS qvmap RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(TARGET qvemf)
    install(TARGETS qvemf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endif()

install(EXPORT QVGdiPlusTargets NAMESPACE QVGdiPlus:: DESTINATION ${QV_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QVGdiPlusConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/QVGdiPlusConfig.cmake INSTALL_DESTINATION ${QV_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QVGdiPlusConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QVGdiPlusConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/QVGdiPlusConfigVersion.cmake DESTINATION ${QV_CMAKE_DIR})

# The .pc files find the prefix from their own place, so that
# `cmake --install --prefix` anywhere gives correct files.
file(RELATIVE_PATH QV_PC_TO_PREFIX /root/${QV_PKGCONFIG_DIR} /root)
string(REGEX REPLACE "/$" "" QV_PC_TO_PREFIX "${QV_PC_TO_PREFIX}")
foreach(pc qvplatform qvgdiplus)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc DESTINATION ${QV_PKGCONFIG_DIR})
endforeach()
