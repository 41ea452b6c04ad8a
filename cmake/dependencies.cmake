# What the product links. scripts/setup installs it; tests/ and bench/ find what only they need.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(gc REQUIRED IMPORTED_TARGET bdw-gc)
pkg_check_modules(expat REQUIRED IMPORTED_TARGET expat)
pkg_check_modules(microhttpd REQUIRED IMPORTED_TARGET libmicrohttpd)
pkg_check_modules(inih REQUIRED IMPORTED_TARGET inih)
pkg_check_modules(crypt REQUIRED IMPORTED_TARGET libcrypt)
