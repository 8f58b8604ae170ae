/*
 * Gives each test a new empty directory under the system temp directory and makes it current, so
 * relative names such as those writeFile takes land there; TearDown goes back to the earlier
 * directory before deleting the whole tree.
 */
#pragma once

#include "bmpwriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// A fresh, empty working directory for the test, removed afterwards.
class WorkingDirectoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern names the directory
        // it made.
        std::string pattern = (std::filesystem::temp_directory_path() / "zoddle-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        std::filesystem::current_path(directory);
    }

    void TearDown() override
    {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }

    static void writeFile(const std::string& name, const bmpwriter::Bytes& bytes)
    {
        std::ofstream file(name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::filesystem::path directory;

private:
    std::filesystem::path previous;
};
