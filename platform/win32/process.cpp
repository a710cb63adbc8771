// Starting and waiting for a program on Windows: CreateProcess with the
// words quoted the way the C runtime splits them again (no shell is
// involved), the program and its helpers in a job object, so that the time
// limit and Ctrl+C end them all. Every handle has one owner that closes it.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include <charconv>
#include <cwchar>

#include "platform/process.h"
#include "platform/system.h"
#include "platform/win32/system_name.h"

namespace varulo::platform {

namespace {

// A handle closed by its owner, whichever way the scope is left.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE h = nullptr) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ~OwnedHandle() {
        if (h_) CloseHandle(h_);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    HANDLE get() const { return h_; }

private:
    HANDLE h_;
};

// The console's stop request (Ctrl+C, Ctrl+Break, closing the console)
// while a program runs.
HANDLE gStopRequest = nullptr;

BOOL WINAPI OnConsoleStop(DWORD) {
    SetEvent(gStopRequest);
    return TRUE;
}

// Takes the console's stop requests for as long as it lives.
class StopRequests {
public:
    StopRequests() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        gStopRequest = event_.get();
        SetConsoleCtrlHandler(OnConsoleStop, TRUE);
    }
    ~StopRequests() {
        SetConsoleCtrlHandler(OnConsoleStop, FALSE);
        gStopRequest = nullptr;
    }
    StopRequests(const StopRequests&) = delete;
    StopRequests& operator=(const StopRequests&) = delete;
    HANDLE event() const { return event_.get(); }

private:
    OwnedHandle event_;
};

std::wstring Wide(const std::string& utf8) {
    const std::u16string s = Utf8ToUtf16(utf8);
    return std::wstring(s.begin(), s.end());
}

std::string Narrow(const wchar_t* s) {
    return Utf16ToUtf8(std::u16string(s, s + std::wcslen(s)));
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

std::string SystemMessage(DWORD code) { return Utf16ToUtf8(win32::ErrorText(code)); }

// Exit codes in this range are the exceptions that ended a process.
bool IsCrash(DWORD code) { return code >= 0xC0000000u; }

ProcessEnd Ended(HANDLE process) {
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    ProcessEnd e;
    e.code = static_cast<int>(code);
    e.how = IsCrash(code) ? ProcessEnd::How::Crashed : ProcessEnd::How::Exited;
    if (IsCrash(code)) e.error = SystemMessage(code);
    return e;
}

DWORD Milliseconds(double seconds) {
    const double ms = seconds * 1000;
    return ms >= 4e9 ? INFINITE - 1 : static_cast<DWORD>(ms);
}

// Waits for the process's end, the time limit or a stop request.
ProcessEnd Await(HANDLE process, HANDLE job, double timeoutSeconds) {
    StopRequests stops;
    const HANDLE waits[] = {process, stops.event()};
    const DWORD r = WaitForMultipleObjects(2, waits, FALSE, Milliseconds(timeoutSeconds));
    if (r == WAIT_OBJECT_0) return Ended(process);
    TerminateJobObject(job, 1);
    WaitForSingleObject(process, INFINITE);
    ProcessEnd end;
    const bool stopped = r == WAIT_OBJECT_0 + 1;
    end.how = stopped ? ProcessEnd::How::Interrupted : ProcessEnd::How::TimedOut;
    end.code = stopped ? 2 : 0;  // as SIGINT
    return end;
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int n = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
    if (!wide) return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
    std::vector<std::string> args;
    for (int i = 1; i < n; ++i) args.push_back(Narrow(wide[i]));
    LocalFree(wide);
    return args;
}

std::string WindowCommandName() { return "Varulo.exe"; }

std::optional<std::string> FindOnSearchPath(const std::string& name) {
    wchar_t found[MAX_PATH * 4];
    const DWORD n = SearchPathW(nullptr, Wide(name).c_str(), L".exe", MAX_PATH * 4, found, nullptr);
    if (n == 0 || n >= MAX_PATH * 4) return std::nullopt;
    return Narrow(found);
}

ProcessEnd RunProcess(const std::vector<std::string>& argv, double timeoutSeconds) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const OwnedHandle nul(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      &inherit, OPEN_EXISTING, 0, nullptr));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nul.get() ? nul.get() : INVALID_HANDLE_VALUE;
    si.hStdOutput = GetStdHandle(STD_ERROR_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring line = CommandLine(argv);
    const std::wstring program = Wide(argv[0]);
    const OwnedHandle job(CreateJobObjectW(nullptr, nullptr));
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                        nullptr, nullptr, &si, &pi)) {
        ProcessEnd end;
        end.error = SystemMessage(GetLastError());
        return end;
    }
    const OwnedHandle process(pi.hProcess), thread(pi.hThread);
    AssignProcessToJobObject(job.get(), process.get());
    ResumeThread(thread.get());
    return Await(process.get(), job.get(), timeoutSeconds);
}

}  // namespace varulo::platform
