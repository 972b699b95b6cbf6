# The browser build (emcmake, the web preset): WebGL 2 only, growing memory, exceptions on, no threads.
# The libraries come from build/web-deps (scripts/web-deps).
# WebAssembly's own exceptions: emulated ones send every call that may throw out through JS and
# back, which made the code a tenth larger and its start slower.
add_compile_options(-fwasm-exceptions)
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)
add_link_options(-fwasm-exceptions)

# The UI's three faces, cut down to the characters the game can draw (the whole of Latin-1 and the
# few signs beyond it the UI may print): a tenth of their size. tests/web checks every text's
# characters are in them.
# Debian's fonttools (scripts/web-deps installs it).
find_program(SP_PYFTSUBSET pyftsubset REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(SP_NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(SP_WEB_GLYPHS "U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201E,U+2022,U+2026,U+2032-2033,U+20AC,U+2190-2193,U+2212,U+25B2,U+25BC,U+FFFD")
set(sp_font_dir /usr/share/fonts/truetype/dejavu)
set(sp_web_fonts "")
foreach(face DejaVuSans DejaVuSans-Bold DejaVuSansCondensed-Bold)
  set(subset ${CMAKE_BINARY_DIR}/web-fonts/${face}.ttf)
  add_custom_command(OUTPUT ${subset}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-fonts
    # The renderer reads kerning from the old kern table as well as GPOS; hinting it never uses.
    COMMAND ${SP_PYFTSUBSET} ${sp_font_dir}/${face}.ttf --unicodes=${SP_WEB_GLYPHS}
            --no-hinting --legacy-kern --layout-features=kern --output-file=${subset}
    DEPENDS ${sp_font_dir}/${face}.ttf ${PROJECT_SOURCE_DIR}/cmake/Web.cmake
    COMMENT "Font subset ${face}" VERBATIM)
  list(APPEND sp_web_fonts ${subset})
endforeach()
add_custom_target(sp_web_fonts DEPENDS ${sp_web_fonts})

# The launcher icons, drawn from the title artwork by the game's own code, run under node.
add_executable(web-icons ${PROJECT_SOURCE_DIR}/src/app/web/WebIcons.cpp)
target_link_libraries(web-icons PRIVATE sp_art sp_warnings)
target_link_options(web-icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
                    -sEXIT_RUNTIME=1 -sUSE_SDL=0)
set(sp_web_icon_dir ${CMAKE_BINARY_DIR}/web-icons)
add_custom_command(OUTPUT ${sp_web_icon_dir}/icon-512.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${sp_web_icon_dir}
  # This emscripten's loader takes fetch for a browser's when node has one.
  COMMAND ${SP_NODE} --no-experimental-fetch $<TARGET_FILE:web-icons> ${sp_web_icon_dir}
  DEPENDS web-icons COMMENT "Launcher icons from the title" VERBATIM)
add_custom_target(sp_web_icons DEPENDS ${sp_web_icon_dir}/icon-512.png)

# Link settings and the page of the game binary.
function(sp_web_app target)
  set(preload "")
  foreach(face DejaVuSans DejaVuSans-Bold DejaVuSansCondensed-Bold)
    # At the paths the desktop reads them from.
    list(APPEND preload "SHELL:--preload-file ${CMAKE_BINARY_DIR}/web-fonts/${face}.ttf@${sp_font_dir}/${face}.ttf")
  endforeach()
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    # WebGL 2's core is all the renderer uses. Turning on every extension the browser offers costs
    # the start two round trips to the GPU process each: some 25 ms of a warm reload.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web -sUSE_SDL=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_FUNCTIONS=_main,_sp_web_flush,_sp_web_query
    -sEXPORTED_RUNTIME_METHODS=ccall,dynCall
    # SDL's audio and timers call back through dynCall.
    -sDYNCALLS=1
    ${preload})
  add_dependencies(${target} sp_web_fonts sp_web_icons)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${sp_web_fonts})
  # Our own page (the one emcc would write comes from a minifier that does not work here), packed
  # with the game into build/web/site (the folder put online): hashed names, compressed copies.
  set(page ${PROJECT_SOURCE_DIR}/src/app/web)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site.stamp
    COMMAND ${SP_NODE} ${PROJECT_SOURCE_DIR}/scripts/web-pack.mjs --bin $<TARGET_FILE_DIR:${target}>
            --page ${page} --icons ${sp_web_icon_dir} --out ${CMAKE_BINARY_DIR}/site
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site.stamp
    DEPENDS ${target} sp_web_icons ${sp_web_icon_dir}/icon-512.png ${page}/index.html ${page}/sw.js
            ${page}/manifest.webmanifest ${page}/icon.svg ${PROJECT_SOURCE_DIR}/scripts/web-pack.mjs
    COMMENT "Web site in ${CMAKE_BINARY_DIR}/site" VERBATIM)
  add_custom_target(${target}-site ALL DEPENDS ${CMAKE_BINARY_DIR}/site.stamp)
endfunction()
