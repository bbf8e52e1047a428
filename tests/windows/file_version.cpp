// Writes the version resource of an .exe as Explorer's Properties read it,
// for the tests under Wine:
//   file_version PROGRAM.exe
// one line each: the fixed file version's four numbers, then each string
// as NAME=VALUE. Ends with 1 when the file has no version resource.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "windows/win32.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: file_version PROGRAM.exe\n");
        return 2;
    }
    _setmode(_fileno(stdout), _O_BINARY); // the lines as the test splits them
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(argv[1], &handle);
    std::vector<char> info(size);
    if (size == 0 || !GetFileVersionInfoA(argv[1], 0, size, info.data())) {
        std::printf("no version resource\n");
        return 1;
    }
    void* value = nullptr;
    UINT length = 0;
    if (VerQueryValueA(info.data(), "\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        std::printf("%lu.%lu.%lu.%lu\n", fixed->dwFileVersionMS >> 16,
                    fixed->dwFileVersionMS & 0xFFFF, fixed->dwFileVersionLS >> 16,
                    fixed->dwFileVersionLS & 0xFFFF);
    }
    for (const char* name : {"FileDescription", "FileVersion", "InternalName", "LegalCopyright",
                             "OriginalFilename", "ProductName", "ProductVersion"}) {
        const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
        if (VerQueryValueA(info.data(), path.c_str(), &value, &length) && length > 0) {
            std::printf("%s=%s\n", name, static_cast<const char*>(value));
        }
    }
}
