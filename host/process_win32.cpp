// Starting and waiting for a command on Windows: CreateProcess with the
// words quoted the way the C runtime splits them again (no shell is
// involved), the command and its helpers in a job object, so that the time
// limit and Ctrl+C end them all.
#include <windows.h>

#include <charconv>
#include <cwchar>

#include "host/process.h"
#include "platform/system.h"

namespace {

HANDLE gStopRequest = nullptr;

BOOL WINAPI OnConsoleStop(DWORD) {
    SetEvent(gStopRequest);
    return TRUE;
}

std::wstring Wide(const std::string& utf8) {
    const std::u16string s = platform::Utf8ToUtf16(utf8);
    return std::wstring(s.begin(), s.end());
}

std::string Narrow(const wchar_t* s) {
    return platform::Utf16ToUtf8(std::u16string(s, s + std::wcslen(s)));
}

// The rules by which the C runtime splits a command line into argv.
void AppendQuoted(std::wstring& line, const std::wstring& word) {
    if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += word;
        return;
    }
    line.push_back(L'"');
    size_t backslashes = 0;
    for (wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line.push_back(c);
    }
    line.append(2 * backslashes, L'\\');
    line.push_back(L'"');
}

std::wstring CommandLine(const std::vector<std::string>& argv) {
    std::wstring line;
    for (const std::string& a : argv) {
        if (!line.empty()) line.push_back(L' ');
        AppendQuoted(line, Wide(a));
    }
    return line;
}

std::string SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string s = "error";
    if (text) {
        s = Narrow(text);
    } else {
        char digits[16];
        const auto r = std::to_chars(digits, digits + sizeof digits, code, 16);
        s += " 0x" + std::string(digits, r.ptr);
    }
    LocalFree(text);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == '.')) s.pop_back();
    return s;
}

// Exit codes in this range are the exceptions that ended a process.
bool IsCrash(DWORD code) { return code >= 0xC0000000u; }

TProcessEnd Ended(HANDLE process) {
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    TProcessEnd e;
    e.code = static_cast<int>(code);
    e.how = IsCrash(code) ? TProcessEnd::How::Crashed : TProcessEnd::How::Exited;
    if (IsCrash(code)) e.error = SystemMessage(code);
    return e;
}

}  // namespace

std::string DefaultCommandName() { return "Varulo.exe"; }

std::optional<std::string> FindOnSearchPath(const std::string& name) {
    wchar_t found[MAX_PATH * 4];
    const DWORD n = SearchPathW(nullptr, Wide(name).c_str(), L".exe", MAX_PATH * 4, found, nullptr);
    if (n == 0 || n >= MAX_PATH * 4) return std::nullopt;
    return Narrow(found);
}

TProcessEnd RunProcess(const std::vector<std::string>& argv, double timeoutSeconds) {
    TProcessEnd end;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE nul = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nul;
    si.hStdOutput = GetStdHandle(STD_ERROR_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi{};
    std::wstring line = CommandLine(argv);
    const std::wstring program = Wide(argv[0]);
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                        nullptr, nullptr, &si, &pi)) {
        end.error = SystemMessage(GetLastError());
        CloseHandle(job);
        if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
        return end;
    }
    AssignProcessToJobObject(job, pi.hProcess);
    ResumeThread(pi.hThread);

    gStopRequest = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(OnConsoleStop, TRUE);
    const HANDLE waits[] = {pi.hProcess, gStopRequest};
    const double ms = timeoutSeconds * 1000;
    const DWORD limit = ms >= 4e9 ? INFINITE - 1 : static_cast<DWORD>(ms);
    const DWORD r = WaitForMultipleObjects(2, waits, FALSE, limit);
    if (r == WAIT_OBJECT_0) {
        end = Ended(pi.hProcess);
    } else {
        TerminateJobObject(job, 1);
        WaitForSingleObject(pi.hProcess, INFINITE);
        end.how = r == WAIT_OBJECT_0 + 1 ? TProcessEnd::How::Interrupted
                                         : TProcessEnd::How::TimedOut;
        end.code = r == WAIT_OBJECT_0 + 1 ? 2 : 0;  // as SIGINT
    }
    SetConsoleCtrlHandler(OnConsoleStop, FALSE);
    CloseHandle(gStopRequest);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    CloseHandle(job);
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    return end;
}
