#pragma once

#include "platform/com/com_runtime.h"
#include "tests/support/build_paths.h"

#include <QFile>

#include <dlfcn.h>

namespace zv::test {

// The built ratings server library, opened for its registration functions: the ratings tests
// register it, create it through the registry like the program does, and unregister it.
class ServerLibrary {
public:
    ServerLibrary()
        : module_(::dlopen(QFile::encodeName(zv::test::programPath("Quillrate2")).constData(),
                           RTLD_NOW | RTLD_LOCAL))
    {}
    ~ServerLibrary()
    {
        if (module_)
            ::dlclose(module_);
    }
    bool call(const char* function) const
    {
        auto entry = reinterpret_cast<com::DllRegisterServerFunc>(::dlsym(module_, function));
        return entry && entry() == com::S_OK;
    }

private:
    void* module_;
};

}  // namespace zv::test
