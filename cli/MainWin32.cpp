// tagwright-cli's entry on Windows: the command line arrives as UTF-16 and is handed on as
// UTF-8; the output is UTF-8 bytes to a pipe or a file and UTF-16 text to a console.
#include "base/CodePage.h"
#include "base/ProfileStore.h"
#include "cli/CliMain.h"
#include "cli/CliSettings.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace
{

bool IsConsole(HANDLE hHandle)
{
    DWORD dwMode = 0;
    return hHandle != nullptr && hHandle != INVALID_HANDLE_VALUE &&
           ::GetConsoleMode(hHandle, &dwMode) != 0;
}

// The length of the longest start of the bytes that does not end inside a UTF-8 sequence: the
// rest waits for the bytes that complete it, so that a character cut between two writes is not
// shown as two replacement characters.
size_t GetCompleteUtf8Length(std::string_view bytes)
{
    const size_t nSize = bytes.size();
    for (size_t nBack = 1; nBack <= 3 && nBack <= nSize; ++nBack)
    {
        const unsigned char ch = static_cast<unsigned char>(bytes[nSize - nBack]);
        if ((ch & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for the lead byte
        const size_t nNeeded = ch >= 0xF0 ? 4 : ch >= 0xE0 ? 3 : ch >= 0xC0 ? 2 : 1;
        return nNeeded > nBack ? nSize - nBack : nSize;
    }
    return nSize;
}

// An output stream's buffer over a standard handle: bytes as they are to a pipe or a file, the
// UTF-8 text converted for WriteConsoleW to a console (whose code page may be any).
class CHandleOutBuf : public std::streambuf
{
public:
    explicit CHandleOutBuf(HANDLE hHandle)
        : m_hHandle(hHandle), m_bConsole(IsConsole(hHandle)), m_buffer(1 << 16)
    {
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    }
    ~CHandleOutBuf() override { sync(); }
    CHandleOutBuf(const CHandleOutBuf&) = delete;
    CHandleOutBuf& operator=(const CHandleOutBuf&) = delete;

protected:
    int_type overflow(int_type ch) override
    {
        if (!Drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof()))
        {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    int sync() override { return Drain() ? 0 : -1; }

private:
    // Writes what the buffer holds; a character cut at its end stays for the next time.
    bool Drain()
    {
        const std::string_view pending(pbase(), static_cast<size_t>(pptr() - pbase()));
        const size_t nWrite = m_bConsole ? GetCompleteUtf8Length(pending) : pending.size();
        const bool bWritten = Write(pending.substr(0, nWrite));
        const size_t nKept = pending.size() - nWrite;
        std::copy(pending.end() - nKept, pending.end(), m_buffer.data());
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        pbump(static_cast<int>(nKept));
        return bWritten;
    }

    bool Write(std::string_view bytes) const
    {
        if (m_bConsole)
        {
            const CString strText = CodePage::Utf8ToWide(bytes);
            const wchar_t* pch = reinterpret_cast<const wchar_t*>(strText.GetString());
            DWORD dwLeft = static_cast<DWORD>(strText.GetLength());
            while (dwLeft > 0)
            {
                DWORD dwDone = 0;
                if (!::WriteConsoleW(m_hHandle, pch, dwLeft, &dwDone, nullptr) || dwDone == 0)
                    return false;
                pch += dwDone;
                dwLeft -= dwDone;
            }
            return true;
        }
        while (!bytes.empty())
        {
            DWORD dwDone = 0;
            if (!::WriteFile(m_hHandle, bytes.data(), static_cast<DWORD>(bytes.size()), &dwDone,
                             nullptr) ||
                dwDone == 0)
                return false;
            bytes.remove_prefix(dwDone);
        }
        return true;
    }

    HANDLE m_hHandle;
    bool m_bConsole;
    std::vector<char> m_buffer;
};

// An input stream's buffer over the standard input handle: the bytes of a pipe or a file as
// they are; from a console the typed text as UTF-8.
class CHandleInBuf : public std::streambuf
{
public:
    explicit CHandleInBuf(HANDLE hHandle) : m_hHandle(hHandle), m_bConsole(IsConsole(hHandle))
    {
        setg(nullptr, nullptr, nullptr);
    }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        m_buffer.clear();
        if (!(m_bConsole ? ReadConsole() : ReadBytes()) || m_buffer.empty())
            return traits_type::eof();
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + m_buffer.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    static constexpr DWORD kChunk = 1 << 16;

    bool ReadBytes()
    {
        m_buffer.resize(kChunk);
        DWORD dwRead = 0;
        // A pipe whose writer has gone reports an error rather than zero bytes: both end it.
        if (m_hHandle == nullptr || m_hHandle == INVALID_HANDLE_VALUE ||
            !::ReadFile(m_hHandle, m_buffer.data(), kChunk, &dwRead, nullptr))
            dwRead = 0;
        m_buffer.resize(dwRead);
        return dwRead > 0;
    }

    bool ReadConsole()
    {
        std::vector<wchar_t> chars(4096);
        DWORD dwRead = 0;
        if (!::ReadConsoleW(m_hHandle, chars.data(), static_cast<DWORD>(chars.size()), &dwRead,
                            nullptr) ||
            dwRead == 0)
            return false;
        std::u16string strText = m_strHighSurrogate;
        m_strHighSurrogate.clear();
        strText.append(reinterpret_cast<const char16_t*>(chars.data()), dwRead);
        // Ctrl+Z at the start of a line ends the input, as for the system's own commands.
        const size_t nEnd = strText.find(u'\x1A');
        const bool bEnd = nEnd != std::u16string::npos;
        if (bEnd)
            strText.resize(nEnd);
        else if (!strText.empty() && strText.back() >= 0xD800 && strText.back() < 0xDC00)
        {
            // Half of a pair: the other half comes with the next read.
            m_strHighSurrogate = strText.substr(strText.size() - 1);
            strText.pop_back();
        }
        const std::string strUtf8 = CodePage::WideToUtf8(strText);
        m_buffer.assign(strUtf8.begin(), strUtf8.end());
        if (bEnd)
            m_hHandle = nullptr;
        return bEnd ? !m_buffer.empty() : true;
    }

    HANDLE m_hHandle;
    bool m_bConsole;
    std::vector<char> m_buffer;
    std::u16string m_strHighSurrogate;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // Anything written through the C runtime goes out as it is too: in its text mode each "\n"
    // would become "\r\n" and ^Z would end the input, so paths and JSON read by a script would
    // differ from the same run on Linux.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(CodePage::WideToUtf8(reinterpret_cast<const char16_t*>(argv[i])));

    const HANDLE hError = ::GetStdHandle(STD_ERROR_HANDLE);
    CHandleInBuf inBuf(::GetStdHandle(STD_INPUT_HANDLE));
    CHandleOutBuf outBuf(::GetStdHandle(STD_OUTPUT_HANDLE));
    CHandleOutBuf errBuf(hError);
    std::istream in(&inBuf);
    std::ostream out(&outBuf);
    std::ostream err(&errBuf);
    // A failure report or the progress line shows at once.
    err << std::unitbuf;

    // The program's settings give the defaults of the tag options.
    const std::unique_ptr<IProfileStore> pSettings = OpenCliSettings();
    const int nStatus = RunCli(args, in, out, err, pSettings.get(), IsConsole(hError));
    out.flush();
    err.flush();
    return nStatus;
}
