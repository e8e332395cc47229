#pragma once

// A folder made for one test's run (mkdtemp under TMPDIR, else /tmp) and
// removed with everything in it when the object goes: two runs of one test
// at once, or of one build beside another, never share a file name.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace zuk {
namespace test {

class ScratchDir
{
public:
    // `tag` starts the folder's name (letters, digits, '_' and '-').
    explicit ScratchDir(const std::string& tag = "zuktest")
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = tmp && *tmp ? tmp : "/tmp";
        if (base.back() != '/')
            base += '/';
        std::string pattern = base + tag + "-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()))
            m_path = name.data();
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Empty when the folder could not be made.
    bool valid() const { return !m_path.empty(); }
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

}  // namespace test
}  // namespace zuk
