# Tests of the record formats: game parameters, scene animation lists, history comics, scenes.
game_add_test(binding_format_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GameParamsFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SceneFormatTest.cpp
  LIBS binding platform
  LABELS binding)
