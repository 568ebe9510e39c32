# Packages from Debian; see scripts/install-deps.sh.
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(Threads REQUIRED)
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
