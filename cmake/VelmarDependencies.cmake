# Every third-party library comes from Debian's packages (scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
find_package(CURL REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(pugixml REQUIRED)
# The parser's small accessors are called for every attribute a loader
# reads; linked statically they are direct calls rather than calls through
# the dynamic linker's tables.
if(TARGET pugixml::static)
  set(VELMAR_PUGIXML pugixml::static)
else()
  set(VELMAR_PUGIXML pugixml::pugixml)
endif()
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# Its pkg-config file passes on feature macros of libraries it links privately;
# its header needs none of them, and they make the shared precompiled headers
# unusable in a target that links the mixer.
get_target_property(velmar_mixer_options PkgConfig::SDL2_MIXER INTERFACE_COMPILE_OPTIONS)
list(FILTER velmar_mixer_options EXCLUDE REGEX "^-D_(DEFAULT|XOPEN)_SOURCE")
set_target_properties(PkgConfig::SDL2_MIXER PROPERTIES INTERFACE_COMPILE_OPTIONS "${velmar_mixer_options}")
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(LIBSECRET IMPORTED_TARGET libsecret-1)

# The benchmarks share the test support, whose GL context reports through
# GoogleTest.
if(VELMAR_TESTS OR VELMAR_BENCH)
  find_package(GTest REQUIRED)
endif()
if(VELMAR_BENCH)
  find_package(benchmark REQUIRED)
endif()
