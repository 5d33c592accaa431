// A shared library opened at run time (dlopen) for a piece the program may never use, so that a
// run without it neither loads the library nor what it pulls in. Opened once and kept for the
// rest of the process: what was made through it may live as long. Failures throw with the
// library's name and the loader's reason.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class SharedLibrary {
public:
    // `flags`: RTLD_NOW or RTLD_LAZY, with RTLD_LOCAL added.
    SharedLibrary(const char* soname, int flags);

    // Sets `function` to the library's symbol `name`, or throws when there is none.
    template <typename Function>
    void lookUp(const char* name, Function& function) const {
        function = reinterpret_cast<Function>(symbol(name));
    }

private:
    void* symbol(const char* name) const;

    std::string soname_;
    void* handle_ = nullptr;
};

}  // namespace engine
