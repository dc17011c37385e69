# The sources of the platform-free libraries, for the native and Windows
# builds and for the browser edition's, which compiles the same files with
# emscripten. KELVARIN_ROOT is the repository's top folder.
#
# kelvarin_core: rules, puzzles, drawing data and the shell's decisions. It
# includes no Windows header and needs no library.
file(GLOB KELVARIN_CORE_SOURCES CONFIGURE_DEPENDS
     ${KELVARIN_ROOT}/src/model/*.cpp ${KELVARIN_ROOT}/src/puzzles/*.cpp
     ${KELVARIN_ROOT}/src/render/*.cpp ${KELVARIN_ROOT}/src/app/*.cpp)
# kelvarin_solver and kelvarin_rating, each on the ones before it.
file(GLOB KELVARIN_SOLVER_SOURCES CONFIGURE_DEPENDS ${KELVARIN_ROOT}/src/solver/*.cpp)
file(GLOB KELVARIN_RATING_SOURCES CONFIGURE_DEPENDS ${KELVARIN_ROOT}/src/rating/*.cpp)
