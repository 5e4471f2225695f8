# The global-map, hint, tutorial, shop, garden and laboratory document formats.
game_add_test(binding_map_shop_format_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GlobalMapFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HintTutorialFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShopFormatsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../app/MemoryVfs.cpp
  LIBS binding
  LABELS binding)
target_include_directories(binding_map_shop_format_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../app)
