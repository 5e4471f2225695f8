# The mini-games' description documents and saved-state texts.
game_add_test(binding_minigame_format_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/LetterRowsFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MiniGameStateFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PuzzleFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WordsFormatTest.cpp
  LIBS binding platform
  LABELS binding)
