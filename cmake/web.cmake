# The web build (Emscripten): the same libraries as the desktop, built for WebAssembly from
# Debian's sources by scripts/web/deps.sh into CARROM_WEB_PREFIX, under the target names
# the desktop build gets from pkg-config, so that the rest of the build is the same.

set(CARROM_WEB_PREFIX "" CACHE PATH "Where scripts/web/deps.sh installed the web libraries")
option(CARROM_WEB_TEST "Let the page read the game's state, for the browser test" OFF)
if(NOT IS_DIRECTORY "${CARROM_WEB_PREFIX}/lib")
  message(FATAL_ERROR "CARROM_WEB_PREFIX must name the folder scripts/web/deps.sh printed")
endif()

function(carrom_web_dependency target)
  add_library(${target} INTERFACE IMPORTED)
  set(includes "")
  foreach(dir ${ARGN})
    if(dir MATCHES "^lib")
      target_link_libraries(${target} INTERFACE "${CARROM_WEB_PREFIX}/lib/${dir}.a")
    else()
      list(APPEND includes "${CARROM_WEB_PREFIX}/include/${dir}")
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                             INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${includes}")
endfunction()

carrom_web_dependency(PkgConfig::SDL2 SDL2 libSDL2)
carrom_web_dependency(PkgConfig::SDL2_TTF SDL2 libSDL2_ttf libfreetype)
carrom_web_dependency(PkgConfig::SDL2_MIXER SDL2 libSDL2_mixer)
carrom_web_dependency(PkgConfig::EPOXY .)
carrom_web_dependency(PkgConfig::BULLET bullet libBulletDynamics libBulletCollision libLinearMath)
carrom_web_dependency(PkgConfig::SQLITE3 . libsqlite3)
carrom_web_dependency(glm::glm .)
carrom_web_dependency(CLI11::CLI11 .)

# libc++ 13 knows coroutines only as std::experimental, and says so on every use.
add_compile_options(-Wno-deprecated-experimental-coroutine)
if(CARROM_WEB_TEST)
  add_compile_definitions(CARROM_WEB_TEST)
endif()

# The page: index.html (from web/shell.html), index.js, index.wasm and index.data, which
# holds the fonts at the paths the desktop finds them at.
function(carrom_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/web)
  set(fonts /usr/share/fonts/truetype/dejavu)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html
    LINK_DEPENDS "${web}/shell.html;${web}/page.js")
  file(WRITE ${CMAKE_BINARY_DIR}/library_funcs.json
       "[\"\$autoResumeAudioContext\", \"\$dynCall\"]\n")
  set(exported "ccall,UTF8ToString")
  if(CARROM_WEB_TEST)
    set(exported "${exported},FS")
  endif()
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    # Debian's emcc fails to minify a generated page at -O1 and above.
    -sMINIFY_HTML=0
    # A self-built SDL2 refers to these from its audio code, which throws without them.
    # Their names start with $, which no quoting carries through both Ninja and the shell,
    # so emcc reads them from a file.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_funcs.json"
    "-sEXPORTED_RUNTIME_METHODS=[${exported}]"
    -lidbfs.js
    "SHELL:--shell-file ${web}/shell.html"
    "SHELL:--pre-js ${web}/page.js"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
endfunction()
