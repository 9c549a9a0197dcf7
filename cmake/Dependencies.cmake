# Every third-party library comes from the system's packages
# (tools/setup/debian-packages.txt).
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Threads REQUIRED)
# Network and secrets: asio is header-only; libcurl for plain downloads; the desktop keyring.
find_package(CURL REQUIRED)
pkg_check_modules(SECRET REQUIRED IMPORTED_TARGET libsecret-1)
# The float build drops spheres through 100000-long boxes.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet-float64)

# glm's experimental extensions (norms, euler orders) are used by platform/math.
add_library(sl_glm INTERFACE)
target_link_libraries(sl_glm INTERFACE glm::glm)
target_compile_definitions(sl_glm INTERFACE GLM_ENABLE_EXPERIMENTAL GLM_FORCE_XYZW_ONLY)
# Drawing: an SDL2 window with an OpenGL ES 3.0 context; pictures and models decode in .cpp files only.
find_package(SDL2 REQUIRED)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(TinyGLTF REQUIRED)
# Sound: OpenAL Soft (its loopback device lets tests hear); Ogg Vorbis decodes through stb.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
# UI text: fonts found by family through fontconfig, drawn by SDL2_ttf.
find_package(SDL2_ttf REQUIRED)
find_package(Fontconfig REQUIRED)
