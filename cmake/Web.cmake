# The game in a browser page, built into the build folder itself: fernwick.js and
# fernwick.wasm, the host page (index.html), the font, and the game's files copied as they
# are (the browser loads each picture and sound when the game first needs it).

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/backends/web/*.cpp)
add_library(fw_web STATIC ${WEB_SOURCES})
target_link_libraries(fw_web PUBLIC fw_engine fw_platform)

# The run code the desktop shares; the sample feeds' server is the page's (./run web serve).
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/*.cpp)
list(REMOVE_ITEM WEB_APP_SOURCES ${CMAKE_SOURCE_DIR}/src/app/main.cpp
     ${CMAKE_SOURCE_DIR}/src/app/web_main.cpp ${CMAKE_SOURCE_DIR}/src/app/SampleFeeds.cpp)
add_library(fw_app STATIC ${WEB_APP_SOURCES})
target_link_libraries(fw_app PUBLIC fw_game fw_analysis fw_headless fw_web)

set(FW_WEB_RUNTIME ${CMAKE_SOURCE_DIR}/src/backends/web/runtime.js)
add_executable(fernwick src/app/web_main.cpp)
target_link_libraries(fernwick PRIVATE fw_app)
target_link_options(fernwick PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sFETCH=1 -sFETCH_SUPPORT_INDEXEDDB=0
    # The page starts the game itself, once the saves are synced in.
    -sINVOKE_RUN=0
    "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_zintra_call]"
    "-sEXPORTED_RUNTIME_METHODS=[ccall,callMain]"
    --pre-js ${FW_WEB_RUNTIME})
set_target_properties(fernwick PROPERTIES SUFFIX ".js" LINK_DEPENDS ${FW_WEB_RUNTIME})

set(FW_WEB_GAME ${CMAKE_BINARY_DIR}/games/fernwick)
set(FW_GAME_SOURCE ${CMAKE_SOURCE_DIR}/games/fernwick)
file(GLOB FW_GAME_REPLAYS CONFIGURE_DEPENDS ${FW_GAME_SOURCE}/*.replay)
add_custom_target(web_site ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html
            ${CMAKE_BINARY_DIR}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${FW_GAME_SOURCE}/art ${FW_WEB_GAME}/art
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${FW_GAME_SOURCE}/sounds ${FW_WEB_GAME}/sounds
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${FW_GAME_SOURCE}/feeds ${FW_WEB_GAME}/feeds
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${FW_GAME_SOURCE}/scene.json
            ${FW_GAME_SOURCE}/settings.json ${FW_GAME_REPLAYS} ${FW_WEB_GAME}/
    COMMENT "Copying the host page and the game's files")
