# Tests of the presentation core: resource scripts, font, particles, animation, image tools, virtual screen.
game_add_test(app_present_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BitmapFontTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EdgeScrollerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrameAnimationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ImageToolsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParticleSystemTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresentTestUtil.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResourceScriptTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StringTableTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewTransformTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WideScreenMouseTest.cpp
  LIBS app_present PkgConfig::SDL2
  LABELS app)
