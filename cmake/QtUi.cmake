# The window classes: Qt 6 Widgets, in the ui/ folder beside each subsystem's logic.
# D-Bus (the file manager's "show item") is Linux's only.
if(WIN32)
    find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets Network Test)
    set(TW_QT_DESKTOP_LIBS)
else()
    find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets Network DBus Test)
    set(TW_QT_DESKTOP_LIBS Qt6::DBus)
endif()

# tw_ui_library(name dep...): a static library of the folder's *.cpp files with moc, or an
# interface library while the folder has none yet.
function(tw_ui_library name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(sources)
        add_library(${name} STATIC ${sources})
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        target_link_libraries(${name} PUBLIC ${ARGN} Qt6::Widgets)
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARGN} Qt6::Widgets)
    endif()
endfunction()

# tw_add_qt_tests(folder lib...): one Qt Test program per tests/<folder>/*Test.cpp, run
# offscreen.
function(tw_add_qt_tests folder)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*Test.cpp)
    file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(REMOVE_ITEM helpers ${sources})
    # Tests of one platform's parts are named after it.
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "PosixTest\\.cpp$")
    else()
        list(FILTER sources EXCLUDE REGEX "Win32Test\\.cpp$")
    endif()
    foreach(source ${sources})
        get_filename_component(test ${source} NAME_WE)
        add_executable(${test} ${source} ${helpers})
        set_target_properties(${test} PROPERTIES AUTOMOC ON)
        target_link_libraries(${test} PRIVATE ${ARGN} fixtures Qt6::Test Qt6::Widgets)
        if(WIN32)
            add_test(NAME ${test} COMMAND ${CMAKE_BINARY_DIR}/wine-qt-test.sh $<TARGET_FILE:${test}>)
            # Under Wine, beside the Qt libraries; the test code itself compiles faster unoptimised.
            target_compile_options(${test} PRIVATE -O0)
            add_dependencies(${test} qt_runtime)
            # Wine keeps the system's QT_ variables from Windows programs; WINEQT_ ones reach
            # them as QT_.
            set_tests_properties(${test} PROPERTIES TIMEOUT 600 LABELS window
                ENVIRONMENT "WINEQT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=90000")
            if(folder STREQUAL "app/ui")
                # The application's tests start the program's own instance (found by its window
                # class by any other in the one prefix) and write its registry key: one at a time.
                set_tests_properties(${test} PROPERTIES RESOURCE_LOCK wine_registry)
            endif()
        else()
            add_test(NAME ${test} COMMAND ${test})
            set_tests_properties(${test} PROPERTIES TIMEOUT 300
                ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/runtime")
        endif()
    endforeach()
endfunction()

# On Windows the programs of the tree run from bin/ with the Qt libraries and the plugins they
# load beside them, as in the package: the platform plugins (windows for the program, offscreen
# for the window tests), the native style and the image formats.
if(WIN32)
    set(TW_QT_RUNTIME_DLLS Core Gui Widgets Network Test)
    set(TW_QT_RUNTIME_PLUGINS platforms/qwindows platforms/qoffscreen styles/qwindowsvistastyle
        imageformats/qgif imageformats/qico imageformats/qjpeg)
    set(runtime_files)
    foreach(module ${TW_QT_RUNTIME_DLLS})
        set(target ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Qt6${module}.dll)
        add_custom_command(OUTPUT ${target}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TW_QT_PREFIX}/bin/Qt6${module}.dll ${target}
            DEPENDS ${TW_QT_PREFIX}/bin/Qt6${module}.dll)
        list(APPEND runtime_files ${target})
    endforeach()
    foreach(plugin ${TW_QT_RUNTIME_PLUGINS})
        set(target ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${plugin}.dll)
        add_custom_command(OUTPUT ${target}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TW_QT_PREFIX}/plugins/${plugin}.dll ${target}
            DEPENDS ${TW_QT_PREFIX}/plugins/${plugin}.dll)
        list(APPEND runtime_files ${target})
    endforeach()
    add_custom_target(qt_runtime ALL DEPENDS ${runtime_files})
endif()
