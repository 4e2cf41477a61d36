# GoogleTest: the machine's own build where it has one for the target (the native builds,
# from libgtest-dev and libgmock-dev), or else built from its source package with our own
# compiler (the cross build: there is no mingw-w64 build of it to find).
if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest REQUIRED)
  if(NOT TARGET GTest::gmock)
    message(FATAL_ERROR "GoogleTest was found without GoogleMock (${GTest_DIR}); "
      "install libgmock-dev (scripts/install-deps)")
  endif()
else()
  set(ZORBAL_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built for a target the machine has no GoogleTest of its own for")
  if(NOT EXISTS ${ZORBAL_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ZORBAL_GOOGLETEST_SOURCE_DIR "
      "(${ZORBAL_GOOGLETEST_SOURCE_DIR}); install googletest (scripts/install-deps) or "
      "set it to a GoogleTest source tree")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ZORBAL_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
include(GoogleTest)
