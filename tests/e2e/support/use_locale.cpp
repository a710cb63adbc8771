// Preloaded by the locale test: puts the environment's locale in force, for C
// and for C++, before main runs, as a program that called setlocale(LC_ALL,
// "") would have it. Varulo itself never does; this makes sure that nothing
// it writes or reads depends on the locale even if something did.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <stdexcept>

namespace {

__attribute__((constructor)) void UseEnvironmentLocale() {
    if (!std::setlocale(LC_ALL, "")) {
        std::fputs("use_locale: the locale of the environment is not available\n", stderr);
        std::_Exit(99);
    }
    try {
        std::locale::global(std::locale(""));
    } catch (const std::runtime_error&) {
        std::fputs("use_locale: no C++ locale for the environment\n", stderr);
        std::_Exit(99);
    }
}

}  // namespace
