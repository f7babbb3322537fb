#pragma once
// Helpers shared by the scripts tests: fixture paths, a scratch folder, exact-error checks.
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <typeinfo>

#include <unistd.h>

namespace tl::test {

inline std::string DataPath(const std::string& name) { return std::string(TAMBERLINE_TEST_DATA) + "/" + name; }

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteAll(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder per test, removed afterwards.
class ScratchDir {
public:
    ScratchDir()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path()
            / ("tl_scripts_" + std::string(info->test_suite_name()) + "_" + info->name() + "_"
               + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The message of the exception of exactly type E raised by `f`; fails the test otherwise.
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

// Replaces the one "%s" of a message pattern by the file name.
inline std::string WithName(std::string pattern, const std::string& name)
{
    const size_t at = pattern.find("%s");
    if (at != std::string::npos)
        pattern.replace(at, 2, name);
    return pattern;
}

} // namespace tl::test
