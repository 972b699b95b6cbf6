# The browser build (emcmake, the web preset): WebGL 2 only, growing memory, exceptions on, no threads.
# The libraries come from build/web-deps (scripts/web-deps).
add_compile_options(-fexceptions)
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)
add_link_options(-fexceptions)

# Link settings and the page of the game binary.
function(sp_web_app target)
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web -sUSE_SDL=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_FUNCTIONS=_main,_sp_web_flush,_sp_web_query
    -sEXPORTED_RUNTIME_METHODS=ccall,dynCall
    # SDL's audio and timers call back through dynCall.
    -sDYNCALLS=1
    # The fonts the UI draws with, at the paths the desktop reads them from.
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf")
  # Our own page: the one emcc would write comes from a minifier that does not work here.
  set(page ${PROJECT_SOURCE_DIR}/src/app/web)
  foreach(f index.html manifest.webmanifest sw.js icon.svg)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page}/${f} $<TARGET_FILE_DIR:${target}>/${f})
  endforeach()
endfunction()
