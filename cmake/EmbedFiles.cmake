# Writes a C++ header holding each file as a null-terminated char array, so shaders and data
# files travel inside the program and it runs from any folder. Run as a script:
#   cmake -DOUTPUT=<header> -DNAMESPACE=<ns> -DSOURCES=<a.glsl;b.json;...> -P EmbedFiles.cmake
# "mesh_vertex.glsl" becomes <ns>::kMeshVertex. Targets use velmora_embed_files (Velmora.cmake).
set(text "#pragma once\n// Generated at build time by cmake/EmbedFiles.cmake; do not edit.\n\nnamespace ${NAMESPACE} {\n")
foreach(source ${SOURCES})
  get_filename_component(stem ${source} NAME_WE)
  get_filename_component(file_name ${source} NAME)
  string(REPLACE "_" ";" words ${stem})
  set(name "k")
  foreach(word ${words})
    string(SUBSTRING ${word} 0 1 first)
    string(SUBSTRING ${word} 1 -1 rest)
    string(TOUPPER ${first} first)
    string(APPEND name "${first}${rest}")
  endforeach()
  file(READ ${source} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Bytes past 0x7f (UTF-8 in comments and texts) would narrow from int; spelled as chars they do not.
  string(REGEX REPLACE "0x([89a-f][0-9a-f])," "char(0x\\1)," bytes "${bytes}")
  string(APPEND text "\n// ${file_name}\ninline constexpr char ${name}[] = {${bytes}0x00};\n")
endforeach()
string(APPEND text "\n}  // namespace ${NAMESPACE}\n")
file(WRITE ${OUTPUT} "${text}")
