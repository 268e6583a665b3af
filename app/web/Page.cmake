# The page: bossdash.js and bossdash.wasm (the program), bossdash.data (its assets, loaded into the
# page's file system before the program starts) and index.html, together in one folder (the
# build's bin/) that any web server can serve.

# Every asset goes in: the program reads them as files, in their place under the program's folder.
target_link_options(bossdash PRIVATE
  "SHELL:--preload-file ${BOSSDASH_WEB_ASSETS}@/assets"
  # The frame loop runs as on the desktop and hands control to the browser each frame.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web,worker
  -sEXIT_RUNTIME=0)
if(BOSSDASH_WEB_THREADS)
  # Workers for the threads the program starts (the scene's decoders, the image decoder's, the
  # font lookup; the sound device opens on the page's own thread), started before the program so
  # that none waits for a worker to load.
  target_link_options(bossdash PRIVATE -sPTHREAD_POOL_SIZE=6)
endif()
# A rebuilt page follows a changed asset folder (scripts/web replaces a file only when it changed).
set_property(TARGET bossdash APPEND PROPERTY LINK_DEPENDS ${BOSSDASH_WEB_ASSETS}/manifest.json
                                                          ${BOSSDASH_WEB_ASSETS}/fonts/text.ttf)
configure_file(${CMAKE_CURRENT_LIST_DIR}/index.html ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/index.html
               COPYONLY)
