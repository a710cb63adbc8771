// hold_file PATH SECONDS: holds PATH open the way a virus scanner or an
// indexer does (others may read and write it, not delete or replace it),
// says "held" on standard output, and lets it go after SECONDS. A test's
// stand-in for such a program, on Windows.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hold_file PATH SECONDS\n");
        return 2;
    }
    HANDLE h = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "hold_file: cannot open the file (%lu)\n", GetLastError());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::wcstod(argv[2], nullptr) * 1000));
    CloseHandle(h);
    return 0;
}
