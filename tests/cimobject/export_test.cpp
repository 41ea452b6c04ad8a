// The names by which other libraries and providers bind to the library.
#include <dlfcn.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace kelvor::test {
namespace {

TEST(Library, ExportsEveryOperationByName) {
    void* library = dlopen(KELVOR_BINARY_DIR "/lib/cimapi.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    std::ifstream names(KELVOR_SOURCE_DIR "/tests/cimobject/exported_names.txt");
    int checked = 0;
    for (std::string name; std::getline(names, name);) {
        if (name.empty() || name.starts_with('#')) continue;
        EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name;
        ++checked;
    }
    EXPECT_GT(checked, 500);
    dlclose(library);
}

}  // namespace
}  // namespace kelvor::test
