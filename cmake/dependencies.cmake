# What the product links. scripts/setup installs it; tests/ and bench/ find what only they need.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(gc REQUIRED IMPORTED_TARGET bdw-gc)
pkg_check_modules(expat REQUIRED IMPORTED_TARGET expat)
pkg_check_modules(microhttpd REQUIRED IMPORTED_TARGET libmicrohttpd)
pkg_check_modules(inih REQUIRED IMPORTED_TARGET inih)
pkg_check_modules(crypt REQUIRED IMPORTED_TARGET libcrypt)

# The bridge takes only the headers of JNI; its tests start the virtual machine that comes with them.
find_package(Java 17 REQUIRED COMPONENTS Development)
file(REAL_PATH ${Java_JAVAC_EXECUTABLE} javac)
cmake_path(SET JAVA_HOME NORMALIZE ${javac}/../..)
find_package(JNI REQUIRED COMPONENTS JVM)
include(UseJava)
set(CMAKE_JAVA_COMPILE_FLAGS -encoding UTF-8 -Xlint:all,-serial,-path -Werror)
