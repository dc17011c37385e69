// The game's texts (the title, the notices) format integers and strings
// only, so the page's module links the C library's printf without its
// floating point, a good part of the module's code: the link wraps
// snprintf (-Wl,--wrap=snprintf in web/CMakeLists.txt) with this one,
// which is the same printf but for %e, %f, %g and %a: a floating-point
// number given to it stops the module, so no text of the game may format
// one.
#include <cstdarg>
#include <cstddef>

extern "C" {

// emscripten's C library declares it nowhere but has it beside vsnprintf.
int vsniprintf(char* buffer, std::size_t size, const char* format, va_list arguments);

int __wrap_snprintf(char* buffer, std::size_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int written = vsniprintf(buffer, size, format, arguments);
    va_end(arguments);
    return written;
}
}
