// The conforming floor of the start-up benchmark: plain Win32 doing only the
// work the launcher must do before the start module runs, on a typical start
// (no update staged, the log folder present):
//   - the update guard taken and released, its name derived as the
//     launcher's (MD5 of argv[0] + "_update", "\" as "_", ASCII lowered,
//     as UTF-8);
//   - the log folder checked (made when missing);
//   - log\start.log opened for appending, others only reading, and the five
//     lines of a typical start each written and flushed to the disk;
//   - "delayup" looked for;
//   - velotra.dll loaded by name, never from the working directory, its main
//     found, the log closed, main called.
// What it leaves out: the crash-dump filter, the start module's name from the
// string table, Poco, the log's rotation and archives.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using EntryPoint = int (*)(int, char**);

// MD5 (RFC 1321) as lowercase hex.
std::string md5Hex(const std::string& text) {
  static const uint32_t kSine[64] = {
      0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
      0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
      0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
      0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
      0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
      0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
      0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
      0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
      0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
      0xeb86d391};
  static const int kShift[4][4] = {
      {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

  std::string message = text;
  const uint64_t bits = static_cast<uint64_t>(text.size()) * 8;
  message += '\x80';
  while (message.size() % 64 != 56)
    message += '\0';
  for (int i = 0; i < 8; ++i)
    message += static_cast<char>(bits >> (8 * i));

  uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  for (size_t block = 0; block < message.size(); block += 64) {
    uint32_t word[16];
    for (int i = 0; i < 16; ++i) {
      const unsigned char* b = reinterpret_cast<const unsigned char*>(&message[block + 4 * i]);
      word[i] = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
      const int round = i / 16;
      uint32_t f;
      int g;
      if (round == 0) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (round == 1) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (round == 2) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      const uint32_t sum = a + f + kSine[i] + word[g];
      const int shift = kShift[round][i % 4];
      a = d;
      d = c;
      c = b;
      b += (sum << shift) | (sum >> (32 - shift));
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
  }
  std::string hex;
  for (uint32_t value : state) {
    for (int i = 0; i < 4; ++i) {
      char pair[3];
      std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>((value >> (8 * i)) & 0xff));
      hex += pair;
    }
  }
  return hex;
}

std::wstring widen(const std::string& text, UINT codePage) {
  const int length = MultiByteToWideChar(codePage, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(length > 0 ? length - 1 : 0, L'\0');
  MultiByteToWideChar(codePage, 0, text.c_str(), -1, &wide[0], length);
  return wide;
}

std::string toUtf8(const std::wstring& text) {
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(length > 0 ? length - 1 : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &utf8[0], length, nullptr, nullptr);
  return utf8;
}

// Three tries one second apart, as the launcher does; false when an updater
// holds the guard all along.
bool takeAndReleaseGuard(const char* programPath) {
  std::string text = std::string(programPath) + "_update";
  for (char& c : text) {
    if (c == '\\')
      c = '_';
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  const std::wstring name = widen(md5Hex(toUtf8(widen(text, CP_ACP))), CP_ACP);
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (!mutex)
    return true;
  bool taken = false;
  for (int attempt = 0; attempt < 3 && !taken; ++attempt) {
    if (attempt > 0)
      Sleep(1000);
    const DWORD wait = WaitForSingleObject(mutex, 0);
    taken = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
  }
  if (taken)
    ReleaseMutex(mutex);
  CloseHandle(mutex);
  return taken;
}

void writeLine(HANDLE log, const char* text) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char line[256];
  const int length =
      std::snprintf(line, sizeof line, "%04u-%02u-%02u %02u:%02u:%02u [Debug]\t%s\r\n", now.wYear,
                    now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, text);
  DWORD written = 0;
  WriteFile(log, line, static_cast<DWORD>(length), &written, nullptr);
  FlushFileBuffers(log);
}

std::wstring folderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (!takeAndReleaseGuard(argv[0])) {
    MessageBoxW(nullptr, L"busy", nullptr, MB_OK);
    return -1;
  }

  const std::wstring programDir = folderOf(widen(argv[0], CP_ACP));
  const std::wstring logDir = programDir + L"log";
  const DWORD attributes = GetFileAttributesW(logDir.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    CreateDirectoryW(logDir.c_str(), nullptr);
  HANDLE log = CreateFileW((logDir + L"\\start.log").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log == INVALID_HANDLE_VALUE) {
    MessageBoxW(nullptr, L"busy", nullptr, MB_OK);
    return 0;
  }
  writeLine(log, "\r\n");
  writeLine(log, std::string(53, '=').c_str());
  writeLine(log, "logger initialized");

  GetFileAttributesW((programDir + L"delayup").c_str());

  writeLine(log, "load dll velotra.dll");
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  SetDllDirectoryW(folderOf(self).c_str());
  HMODULE module = LoadLibraryW(L"velotra.dll");
  EntryPoint entry =
      module ? reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(GetProcAddress(module, "main")))
             : nullptr;
  if (!entry) {
    MessageBoxW(nullptr, L"velotra.dll", nullptr, MB_OK);
    CloseHandle(log);
    return 0;
  }
  writeLine(log, "start");
  CloseHandle(log);
  return entry(argc, argv);
}
