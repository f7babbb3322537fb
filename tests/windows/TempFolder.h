/*
 * Gives each Google Test test a folder under the system temp directory, named after the running
 * test, with helpers that write and read its files as raw bytes.
 */
#pragma once
// A fresh folder per test, removed at the end.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace tl::test {

class TempFolder {
public:
    TempFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Outside a running test, current_test_info() is null and the name ends in "x".
        std::string name = std::string("tamberline-windows-") + (info ? info->name() : "x");
        path_ = std::filesystem::temp_directory_path() / name;
        // Clears what an earlier run left under the same name. These calls throw on failure, while
        // the destructor passes an error code and never throws.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with its final "/".
    std::string Dir() const { return path_.string() + "/"; }
    std::string File(const std::string& name) const { return Dir() + name; }
    void Write(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream is flushed and closed at the end of this statement.
        std::ofstream(File(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};

} // namespace tl::test
