# Packages from Debian; see scripts/install-deps.sh.
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(Threads REQUIRED)
# The OpenGL entry points of the graphics device.
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.3)
if(KO_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(KO_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
# Codecs of the compression front end. zstd is linked static: its block-level and advanced
# calls belong to the static-only part of its interface.
find_package(ZLIB REQUIRED)
pkg_check_modules(LZ4 REQUIRED IMPORTED_TARGET liblz4)
pkg_check_modules(SNAPPY REQUIRED IMPORTED_TARGET snappy)
find_library(ZSTD_STATIC_LIBRARY NAMES libzstd.a REQUIRED)
add_library(ko_zstd_static STATIC IMPORTED)
set_target_properties(ko_zstd_static PROPERTIES IMPORTED_LOCATION ${ZSTD_STATIC_LIBRARY})
# The LZMA SDK's C sources as Debian's lzma-dev ships them; compiled in, never copied.
find_path(LZMA_SDK_DIR LzmaEnc.c PATHS /usr/include/lzma NO_DEFAULT_PATH REQUIRED)
# mbed TLS: the TLS contexts of the connection slots and the shared TLS state.
find_library(MBEDTLS_LIBRARY mbedtls REQUIRED)
find_library(MBEDX509_LIBRARY mbedx509 REQUIRED)
find_library(MBEDCRYPTO_LIBRARY mbedcrypto REQUIRED)
add_library(ko_mbedtls INTERFACE)
target_link_libraries(ko_mbedtls INTERFACE ${MBEDTLS_LIBRARY} ${MBEDX509_LIBRARY} ${MBEDCRYPTO_LIBRARY})
# The physics kit's stand-in: Bullet 3 in single precision.
find_path(BULLET_INCLUDE_DIR btBulletDynamicsCommon.h PATH_SUFFIXES bullet REQUIRED)
find_library(BULLET_DYNAMICS_LIBRARY BulletDynamics REQUIRED)
find_library(BULLET_COLLISION_LIBRARY BulletCollision REQUIRED)
find_library(BULLET_LINEAR_MATH_LIBRARY LinearMath REQUIRED)
add_library(ko_bullet INTERFACE IMPORTED)
set_target_properties(ko_bullet PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${BULLET_INCLUDE_DIR}
  INTERFACE_LINK_LIBRARIES "${BULLET_DYNAMICS_LIBRARY};${BULLET_COLLISION_LIBRARY};${BULLET_LINEAR_MATH_LIBRARY}")
# The sound device (FAudio, which plays through SDL2) and the sound decoders; the encoders make
# the test fixtures and the benchmark's input.
pkg_check_modules(FAUDIO REQUIRED IMPORTED_TARGET FAudio)
pkg_check_modules(FLAC REQUIRED IMPORTED_TARGET flac)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(OPUSFILE REQUIRED IMPORTED_TARGET opusfile)
pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbis)
pkg_check_modules(OPUS REQUIRED IMPORTED_TARGET opus)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
# Debian's libwebm has no pkg-config file: its callback parser, headers under webm/.
find_path(WEBM_INCLUDE_DIR webm/webm_parser.h REQUIRED)
find_library(WEBM_LIBRARY webm REQUIRED)
add_library(ko_webm INTERFACE IMPORTED)
set_target_properties(ko_webm PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${WEBM_INCLUDE_DIR} INTERFACE_LINK_LIBRARIES ${WEBM_LIBRARY})
# Video decoding: VP9 and Theora.
pkg_check_modules(VPX REQUIRED IMPORTED_TARGET vpx)
pkg_check_modules(THEORADEC REQUIRED IMPORTED_TARGET theoradec)
if(KO_BUILD_TESTS OR KO_BUILD_BENCH OR KO_BUILD_FUZZ)
  pkg_check_modules(SOUND_ENCODERS REQUIRED IMPORTED_TARGET vorbisenc vorbis opus ogg flac lame)
  pkg_check_modules(VIDEO_ENCODERS REQUIRED IMPORTED_TARGET vpx theoraenc theoradec ogg)
endif()
# Navigation meshes: Recast builds the polygon meshes, Detour holds the tiles and answers queries.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
add_library(recastnavigation INTERFACE IMPORTED)
set_target_properties(recastnavigation PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR}
  INTERFACE_LINK_LIBRARIES "${DETOUR_LIBRARY};${RECAST_LIBRARY}")
# Image export: PNG, JPEG, WebP and TIFF writers.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET libtiff-4)
# The encoding benchmark's baseline.
if(KO_BUILD_BENCH)
  find_path(SQUISH_INCLUDE_DIR squish.h REQUIRED)
  find_library(SQUISH_LIBRARY squish REQUIRED)
endif()
