# Tests of the effects: the fader and sprite effects, lights, the particle registry, wind and movies.
game_add_test(app_effects_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BlackBlenderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EffectsTestUtil.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LightsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoryVfs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MovieTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParticleRegistryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresentTestUtil.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SampleDataEffectsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpriteEffectTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindTest.cpp
  LIBS app_effects test_support PkgConfig::SDL2 ${CMAKE_DL_LIBS}
  LABELS app)
add_dependencies(app_effects_tests VFS)
