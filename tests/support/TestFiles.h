#pragma once
// What the tests of every library need around files: a fresh folder per test, whole-file reads
// and writes, folder listings, modification times, the working folder for one scope, and
// exact-error checks.
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <typeinfo>
#include <vector>

namespace tl::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tl-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        path_ = pattern;
        // Open to everyone so that a check run as another user can reach what lies inside.
        ::chmod(path_.c_str(), 0755);
    }
    ~TempDir()
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        // Tests take rights away from folders; the owner needs them back to empty them.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::recursive_directory_iterator it(path_, fs::directory_options::skip_permission_denied, ec);
        while (!ec && it != fs::recursive_directory_iterator()) {
            std::error_code entryEc;
            // A link to a folder is not followed: what it names may lie outside.
            if (fs::is_directory(it->symlink_status(entryEc)))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, entryEc);
            it.increment(ec);
        }
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder without its final "/".
    const std::string& Path() const { return path_; }
    // The folder with its final "/".
    std::string Dir() const { return path_ + "/"; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A file of the test's own data folder.
inline std::string DataPath(const std::string& name) { return std::string(TAMBERLINE_TEST_DATA) + "/" + name; }

// Replaces the file's bytes by `bytes`.
inline void WriteFile(const std::string& path, std::string_view bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f)
        throw std::runtime_error("cannot write " + path);
}

// The file's bytes; a missing file is an error, not an empty text.
inline std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Names of the entries of a folder, sorted; empty when it does not exist.
inline std::vector<std::string> ListFolder(const std::string& path)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(path, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets the modification time in whole seconds, without following a link.
inline void SetMTime(const std::string& path, long long seconds)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::runtime_error("utimensat failed on " + path);
}

// Changes the working folder for one scope.
class ScopedWorkingDir {
public:
    explicit ScopedWorkingDir(const std::string& dir) : old_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~ScopedWorkingDir()
    {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }
    ScopedWorkingDir(const ScopedWorkingDir&) = delete;
    ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

private:
    std::filesystem::path old_;
};

// The folder of real subtitle files made outside this project, set by the CMake option
// TAMBERLINE_CORPUS_DIR (by default ../shared/corpus beside the source tree).
inline std::string CorpusDir() { return TAMBERLINE_CORPUS_DIR; }

// Whether the corpus holds every named file, or is there at all when none is named.
inline bool CorpusHas(std::initializer_list<std::string> files = {})
{
    if (!std::filesystem::is_directory(CorpusDir()))
        return false;
    return std::all_of(files.begin(), files.end(),
                       [](const std::string& f) { return std::filesystem::exists(CorpusDir() + "/" + f); });
}
// What a test that skips for the corpus's absence says: where it looked and the option to set.
inline std::string CorpusAbsent()
{
    return "the corpus of real subtitle files is not at " + CorpusDir() +
           " (configure with -DTAMBERLINE_CORPUS_DIR=FOLDER)";
}

// The message of the exception of exactly class E raised by `f`; fails the test otherwise.
template <class E>
std::string MessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        if (typeid(e) != typeid(E))
            ADD_FAILURE() << "exception of another class: " << e.what();
        return e.Message();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "another exception: " << e.what();
        return {};
    }
    ADD_FAILURE() << "no exception";
    return {};
}

// The ASCII text in UTF-16 LE, as a Windows editor saves it, with or without its byte-order mark.
inline std::string Utf16le(std::string_view ascii, bool bom = true)
{
    std::string text = bom ? "\xFF\xFE" : "";
    for (const char c : ascii)
        text += std::string{c, '\0'};
    return text;
}

// Bytes of no kind, the same on every run: a file of random bytes.
inline std::string NoiseBytes(size_t size)
{
    std::string noise;
    uint32_t state = 12345;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        noise += static_cast<char>(state >> 24);
    }
    return noise;
}

} // namespace tl::test
