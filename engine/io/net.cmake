# The network and image pieces of engine/io: the HTTP client over libcurl and the image codec
# over stb. Both libraries stay private: no public engine header includes them.
find_package(CURL REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Http.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageDecoder.cpp
)
target_link_libraries(engine PRIVATE CURL::libcurl PkgConfig::STB)
