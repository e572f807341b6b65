# The Windows build (mingw-w64, see MingwToolchain.cmake): the whole program with its Qt windows,
# the suites and the context-menu library. The tests run under Wine in a prefix of their own
# inside the build folder.
if(NOT WIN32)
    return()
endif()

# Every file sees <windows.h> through base/Types.h: without the rarely used parts it parses a
# quarter faster; the few files that need the shell's or COM's headers include them.
add_compile_definitions(UNICODE _UNICODE _WIN32_WINNT=0x0601 WINVER=0x0601 WIN32_LEAN_AND_MEAN)

# Qt for Windows: TW_QT_WINDOWS (a cache entry or the environment) names an installed prefix;
# else the prebuilt archive beside the project is unpacked once into this tree; else it is built
# here from Debian's source package (scripts/build-qt-mingw.sh, about an hour on 2 cores). The
# host tools (moc, uic, rcc) are the Linux install's, of the same version.
set(TW_QT_WINDOWS "$ENV{TW_QT_WINDOWS}" CACHE PATH "Qt 6 prefix for x86_64-w64-mingw32")
set(TW_QT_ARCHIVE ${CMAKE_SOURCE_DIR}/../shared/qt6-mingw/qt6.4.2-mingw-w64-x86_64.tar.xz
    CACHE FILEPATH "Prebuilt Qt for mingw-w64, unpacked when TW_QT_WINDOWS is not set")
if(TW_QT_WINDOWS)
    set(TW_QT_PREFIX ${TW_QT_WINDOWS})
elseif(EXISTS ${TW_QT_ARCHIVE})
    set(TW_QT_PREFIX ${CMAKE_BINARY_DIR}/qt/qt6-mingw-6.4.2)
    if(NOT EXISTS ${TW_QT_PREFIX}/.unpacked)
        message(STATUS "Unpacking ${TW_QT_ARCHIVE}")
        file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/qt)
        file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/qt)
        execute_process(COMMAND tar -xJf ${TW_QT_ARCHIVE} -C ${CMAKE_BINARY_DIR}/qt
            RESULT_VARIABLE result)
        if(NOT result EQUAL 0 OR NOT EXISTS ${TW_QT_PREFIX}/lib/cmake/Qt6)
            message(FATAL_ERROR "cannot unpack ${TW_QT_ARCHIVE}")
        endif()
        file(TOUCH ${TW_QT_PREFIX}/.unpacked)
    endif()
else()
    set(TW_QT_PREFIX ${CMAKE_BINARY_DIR}/qt/built)
    if(NOT EXISTS ${TW_QT_PREFIX}/.built)
        message(STATUS "Building Qt for mingw-w64 into ${TW_QT_PREFIX} (about an hour)")
        execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/build-qt-mingw.sh ${TW_QT_PREFIX}
                ${CMAKE_BINARY_DIR}/qt/work
            RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "building Qt for mingw-w64 failed")
        endif()
        file(TOUCH ${TW_QT_PREFIX}/.built)
    endif()
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${TW_QT_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${TW_QT_PREFIX})
set(QT_HOST_PATH /usr CACHE PATH "Qt host tools")
file(GLOB TW_QT_HOST_INFO /usr/lib/*/cmake/Qt6HostInfo)
if(NOT TW_QT_HOST_INFO)
    message(FATAL_ERROR "the Qt host tools (qt6-base-dev-tools) are missing")
endif()
list(GET TW_QT_HOST_INFO 0 TW_QT_HOST_INFO)
get_filename_component(TW_QT_HOST_CMAKE_DIR ${TW_QT_HOST_INFO} DIRECTORY)
set(QT_HOST_PATH_CMAKE_DIR ${TW_QT_HOST_CMAKE_DIR} CACHE PATH "Qt host tools' CMake files")

if(TW_BUILD_TESTS)
    # GoogleTest from Debian's sources, built with the cross compiler; before the project's
    # warning options, which are not meant for code that is not ours.
    set(TW_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    add_subdirectory(${TW_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    foreach(lib gtest gtest_main gmock gmock_main)
        if(NOT TARGET GTest::${lib})
            add_library(GTest::${lib} ALIAS ${lib})
        endif()
    endforeach()
endif()

# Every program of this tree runs through Wine: ctest, and anything CMake itself would run.
find_program(TW_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine NO_DEFAULT_PATH)
find_program(TW_WINE NAMES wine64 wine REQUIRED)
get_filename_component(TW_WINE_DIR ${TW_WINE} DIRECTORY)
find_program(TW_WINESERVER NAMES wineserver64 wineserver PATHS ${TW_WINE_DIR} NO_DEFAULT_PATH)
find_program(TW_WINESERVER NAMES wineserver64 wineserver REQUIRED)
set(TW_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE
    @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
# For the scripts that run programs of this tree outside ctest.
file(WRITE ${CMAKE_BINARY_DIR}/wine-env.sh
    "TW_WINE='${TW_WINE}'\nTW_WINESERVER='${TW_WINESERVER}'\nTW_WINEPREFIX='${TW_WINEPREFIX}'\n")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-qt-test.sh.in ${CMAKE_BINARY_DIR}/wine-qt-test.sh
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE
    @ONLY)

# tw_add_wine_test(target): the whole program as one test, run through Wine.
function(tw_add_wine_test target)
    # The suites' own code compiles faster unoptimised; what they test is built as configured.
    target_compile_options(${target} PRIVATE -O0)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES TIMEOUT 600)
endfunction()
