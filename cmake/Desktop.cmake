# The SDL2 desktop backend: a window, drawing, input, sound, message boxes and screen captures.
find_package(SDL2 CONFIG QUIET)
find_package(SDL2_ttf CONFIG QUIET)
find_package(SDL2_mixer CONFIG QUIET)
# Debian's version file for SDL2_image is broken: look it up without a version.
find_package(SDL2_image CONFIG QUIET)
# SVG pictures are drawn by librsvg; SDL_image reads the PNG ones.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
    pkg_check_modules(RSVG QUIET IMPORTED_TARGET GLOBAL librsvg-2.0)
endif()

if(NOT (SDL2_FOUND AND SDL2_ttf_FOUND AND SDL2_mixer_FOUND AND SDL2_image_FOUND AND RSVG_FOUND))
    message(STATUS "SDL2 (with image, ttf and mixer) or librsvg not found: building without the window")
    return()
endif()

file(GLOB DESKTOP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/backends/desktop/*.cpp)
add_library(fw_desktop STATIC ${DESKTOP_SOURCES})
target_link_libraries(fw_desktop
    PUBLIC fw_engine fw_platform
    PRIVATE SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer
            nlohmann_json::nlohmann_json PkgConfig::RSVG)
target_compile_definitions(fw_desktop PUBLIC FW_HAS_DESKTOP)

target_link_libraries(fernwick PRIVATE fw_desktop)

# The yardstick of tools/cpu-compare: the least an SDL2 window can cost.
add_executable(minimal_window tools/cpu-compare/MinimalWindow.cpp)
target_link_libraries(minimal_window PRIVATE SDL2::SDL2)

# The window test runs the real program under its own Xvfb; it is added once the tests are on.
# Sanitizer builds draw without a display: the GL driver's leaks at exit are not ours.
function(fw_add_window_test)
    if(NOT FW_TESTS)
        return()
    endif()
    set(video x11)
    if(CMAKE_CXX_FLAGS MATCHES "sanitize")
        set(video dummy)
    endif()
    add_test(NAME desktop_window
        COMMAND bash ${CMAKE_SOURCE_DIR}/tests/desktop/window_test.sh $<TARGET_FILE:fernwick>
                ${CMAKE_SOURCE_DIR}/tests/fixtures/desktop ${video}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(desktop_window PROPERTIES TIMEOUT 120)
endfunction()
cmake_language(DEFER CALL fw_add_window_test)

# The backend's own tests (tests/desktop/) draw with SDL's dummy or offscreen video driver.
function(fw_link_desktop_tests)
    if(TARGET test_desktop)
        target_link_libraries(test_desktop PRIVATE fw_desktop SDL2::SDL2 SDL2_image::SDL2_image
                                                   SDL2_mixer::SDL2_mixer)
        # GL through the machine's driver, offscreen; sanitizer builds keep GPU drivers out.
        if(NOT CMAKE_CXX_FLAGS MATCHES "sanitize")
            target_compile_definitions(test_desktop PRIVATE FW_TEST_GL)
        endif()
    endif()
endfunction()
cmake_language(DEFER CALL fw_link_desktop_tests)

# The drawing benchmarks (bench/DesktopDrawBench.cpp) need the backend too.
function(fw_link_desktop_bench)
    if(TARGET fernwick_bench)
        target_link_libraries(fernwick_bench PRIVATE fw_desktop SDL2::SDL2)
    endif()
endfunction()
cmake_language(DEFER CALL fw_link_desktop_bench)
