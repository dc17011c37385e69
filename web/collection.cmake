# Puts the shipped collection into the page: puzzles/*.kvn under puzzles/,
# and its index as collection.json, which the chooser reads, without the
# solutions: the page shows each puzzle's fewest moves, never how. Without
# a collection, an empty one.
#   cmake -DROOT=<repository> -DPAGE=<page folder> -P web/collection.cmake
set(index "${ROOT}/puzzles/index.json")
file(REMOVE_RECURSE "${PAGE}/puzzles")
if(NOT EXISTS "${index}")
  file(WRITE "${PAGE}/collection.json" "{\"puzzles\":[]}\n")
  return()
endif()
file(GLOB puzzle_files "${ROOT}/puzzles/*.kvn")
file(COPY ${puzzle_files} DESTINATION "${PAGE}/puzzles")

# What of an entry gives a solution away.
set(spoilers solution)
file(READ "${index}" collection)
string(JSON count LENGTH "${collection}" puzzles)
set(entries "")
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON entry GET "${collection}" puzzles ${i})
    foreach(field IN LISTS spoilers)
      string(JSON entry REMOVE "${entry}" ${field})
    endforeach()
    string(REGEX REPLACE "\n *" "" entry "${entry}")
    list(APPEND entries "${entry}")
  endforeach()
endif()
list(JOIN entries ",\n" joined)
file(WRITE "${PAGE}/collection.json" "{\"puzzles\":[\n${joined}\n]}\n")
