# Tests of the drawing services: sprite drawing and the animation manager.
game_add_test(app_draw_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AnimationDeclarationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnimationManagerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresentTestUtil.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpriteDrawingTest.cpp
  LIBS app_draw PkgConfig::SDL2
  LABELS app)

