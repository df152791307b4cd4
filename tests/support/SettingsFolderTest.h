#pragma once
// Test fixture for the stored settings: a fresh folder per test (its suite, test and process
// in the name, so runs side by side never share one), the settings file's path in it, the
// trace captured, and the store back in memory afterwards.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/Settings.h"

namespace enginetest {

inline std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void writeWhole(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

class SettingsFolderTest : public testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        directory_ = std::filesystem::temp_directory_path() /
                     ("zuv-" + std::string(info->test_suite_name()) + "-" +
                      std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        file_ = directory_ / "settings.xml";
        engine::Trace::instance().startCapture();
    }
    void TearDown() override {
        engine::Trace::instance().stopCapture();
        engine::Settings::instance().openInMemory();
        std::filesystem::remove_all(directory_);
        engine::setLogToStderr(true);
    }
    static engine::Settings& settings() { return engine::Settings::instance(); }
    // Each captured trace line without its time stamp.
    static std::vector<std::string> tracedLines() {
        std::vector<std::string> lines;
        for (const auto& line : engine::Trace::instance().captured())
            lines.push_back(line.substr(line.find(' ') + 1));
        return lines;
    }

    std::filesystem::path directory_;
    std::filesystem::path file_;
};

}  // namespace enginetest
