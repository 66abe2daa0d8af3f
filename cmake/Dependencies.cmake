# Every dependency comes from the system (Debian packages); nothing is vendored.
find_package(PkgConfig REQUIRED)
find_package(Vulkan REQUIRED)
find_package(Threads REQUIRED)
find_package(glfw3 3.3 REQUIRED)
find_package(glm REQUIRED)
find_package(glslang REQUIRED)
pkg_check_modules(INIREADER REQUIRED IMPORTED_TARGET INIReader)
pkg_check_modules(TINYOBJLOADER REQUIRED IMPORTED_TARGET tinyobjloader)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# Dear ImGui with its GLFW and Vulkan backends compiled into the static library.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# Sound: OpenAL Soft plays it, libsndfile reads (and the asset generator writes) the WAV files.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)

# stb is header-only; stb_dxt lives in /usr/include/stb.
find_path(STB_INCLUDE_DIR stb_dxt.h PATH_SUFFIXES stb REQUIRED)

# glslang's C interface and SPIR-V generator, as static libraries.
set(VORN_GLSLANG_LIBS
  glslang::glslang glslang::glslang-default-resource-limits glslang::SPIRV
  glslang::MachineIndependent glslang::GenericCodeGen glslang::OSDependent glslang::OGLCompiler)

if(NOT VORN_FUZZ)
  find_package(GTest REQUIRED)
endif()
