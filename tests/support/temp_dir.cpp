/*
 * Gives each TempDir object a folder named after the running test plus a random number, which
 * keeps repeated runs apart.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <random>

#include <gtest/gtest.h>

#ifndef STATION_TEST_TMP
#define STATION_TEST_TMP "/tmp/station-test"
#endif

namespace test_support {

TempDir::TempDir() {
  std::string name = "t";
  if (auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
    name = std::string(info->test_suite_name()) + "." + info->name();
  // Names of parameterised tests hold slashes, which would make nested folders: All/Suite.Case/0
  // becomes All_Suite.Case_0.
  for (char& c : name)
    if (c == '/') c = '_';
  std::random_device rd;
  path_ = std::filesystem::path(STATION_TEST_TMP) / (name + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string& relative, const std::string& content) const {
  auto p = path_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
  return p;
}

}  // namespace test_support
