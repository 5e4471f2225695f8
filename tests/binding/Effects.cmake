# The light, wind and movie document formats.
game_add_test(binding_effects_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EffectFormatsTest.cpp
  LIBS binding platform
  LABELS binding)
