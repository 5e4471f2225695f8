# The hidden-object adventure's documents: object descriptions, circles, global objects, games, dialogues,
# promts and locations.
game_add_test(binding_adventure_format_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ObjectDescFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogueFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LocationFormatTest.cpp
  LIBS binding platform
  LABELS binding)
