# The network and image pieces of engine/io: the HTTP client over libcurl and the image codec
# over stb (with the QOI codec of our own beside it). Both libraries stay private: no public engine header includes them. libcurl is not
# linked: the client loads it with the first request (CurlLibrary), so only its headers are used.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HttpAddress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QoiCodec.cpp
)
# A page cannot load libcurl: there the same client runs over the browser's fetch.
if(EMSCRIPTEN)
  target_sources(engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/web/HttpFetch.cpp)
else()
  find_package(CURL REQUIRED)
  target_sources(engine PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CurlLibrary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Http.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HttpFileUrl.cpp
  )
  get_target_property(curl_includes CURL::libcurl INTERFACE_INCLUDE_DIRECTORIES)
  target_include_directories(engine SYSTEM PRIVATE ${curl_includes})
endif()
target_link_libraries(engine PRIVATE PkgConfig::STB ${CMAKE_DL_LIBS})
