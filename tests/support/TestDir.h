/*
 * Gives a test a private scratch folder for as long as the object lives: the constructor creates
 * it, the accessors build paths inside it, and the destructor deletes the whole tree. Copying is
 * disabled because two owners would both delete the same folder.
 */
#pragma once
// A fresh, empty folder per test under $VELMORA_TEST_TMP (set by CTest to a build folder),
// or the system's temp folder; removed again when the test ends.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class TestDir {
public:
    TestDir() {
        const char* base = std::getenv("VELMORA_TEST_TMP");
        const std::filesystem::path root =
            base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
        // Parameterised tests carry slashes in their names: "Sizes/Load.Works/0" becomes
        // "Sizes_Load.Works_0", one folder level rather than a nested path whose parents do not
        // exist.
        for (char& c : name)
            if (c == '/') c = '_';
        for (int n = 0;; ++n) {
            path_ = root / (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(n));
            std::error_code ec;
            std::filesystem::create_directories(root, ec);
            // True only when this call made the folder. One that already exists gives false with
            // no error, so the loop goes on to the next number.
            if (std::filesystem::create_directory(path_, ec)) break;
            if (ec) ADD_FAILURE() << "cannot create test folder " << path_ << ": " << ec.message();
            if (ec) break;
        }
    }
    ~TestDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Writes `bytes` to a file in the folder and returns its path.
    std::filesystem::path WriteFile(const std::string& name, const std::string& bytes) const {
        const auto file = path_ / name;
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path_;
};
