# Writes a C++ header holding each GLSL file as a null-terminated char array, so the shaders
# travel inside the program. Run as a script:
#   cmake -DOUTPUT=<header> -DSOURCES=<a.glsl;b.glsl;...> -P EmbedShaders.cmake
# "mesh_vertex.glsl" becomes engine::shaders::kMeshVertex.
set(text "#pragma once\n// Generated at build time from src/engine/render/shaders/*.glsl; do not edit.\n\nnamespace engine::shaders {\n")
foreach(source ${SOURCES})
  get_filename_component(stem ${source} NAME_WE)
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
  # Bytes past 0x7f (UTF-8 in comments) would narrow from int; spelled as chars they do not.
  string(REGEX REPLACE "0x([89a-f][0-9a-f])," "char(0x\\1)," bytes "${bytes}")
  string(APPEND text "\n// ${stem}.glsl\ninline constexpr char ${name}[] = {${bytes}0x00};\n")
endforeach()
string(APPEND text "\n}  // namespace engine::shaders\n")
file(WRITE ${OUTPUT} "${text}")
