# The SDL2 desktop backend: a window, drawing, input, sound, message boxes and screen captures.
find_package(SDL2 CONFIG QUIET)
find_package(SDL2_ttf CONFIG QUIET)
find_package(SDL2_mixer CONFIG QUIET)
# Debian's version file for SDL2_image is broken: look it up without a version.
find_package(SDL2_image CONFIG QUIET)

if(NOT (SDL2_FOUND AND SDL2_ttf_FOUND AND SDL2_mixer_FOUND AND SDL2_image_FOUND))
    message(STATUS "SDL2 (with image, ttf and mixer) not found: building without the window")
    return()
endif()

file(GLOB DESKTOP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/backends/desktop/*.cpp)
add_library(fw_desktop STATIC ${DESKTOP_SOURCES})
target_link_libraries(fw_desktop
    PUBLIC fw_app
    PRIVATE SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
target_compile_definitions(fw_desktop PUBLIC FW_HAS_DESKTOP)

target_link_libraries(fernwick PRIVATE fw_desktop)
