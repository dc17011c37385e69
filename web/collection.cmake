# Puts the shipped collection into the page: puzzles/*.kvn under puzzles/,
# and its index as collection.json, which the chooser reads; without a
# collection, an empty one.
#   cmake -DROOT=<repository> -DPAGE=<page folder> -P web/collection.cmake
set(index "${ROOT}/puzzles/index.json")
file(REMOVE_RECURSE "${PAGE}/puzzles")
if(EXISTS "${index}")
  file(GLOB puzzle_files "${ROOT}/puzzles/*.kvn")
  file(COPY ${puzzle_files} DESTINATION "${PAGE}/puzzles")
  configure_file("${index}" "${PAGE}/collection.json" COPYONLY)
else()
  file(WRITE "${PAGE}/collection.json" "{\"puzzles\":[]}\n")
endif()
