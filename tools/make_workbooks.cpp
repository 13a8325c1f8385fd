// make_workbooks: writes the game's balance workbooks from the curves in
// tools/lib/balance_workbooks.cpp. The workbooks are the source the table assets are imported
// from; run import_tables afterwards.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/assets.h"
#include "tools/lib/balance_workbooks.h"
#include "tools/lib/table_import.h"

namespace {

const char* kHelp = R"(Usage: make_workbooks [options]

Writes the balance workbooks into <assets>/AllExcel/Excel/.

Options:
  --assets DIR   the asset folder (default: the source tree's assets/)
  --out DIR      write into DIR instead
  --force        replace workbooks that exist (by default an existing workbook is left alone
                 and reported)
  --help         show this help and exit
)";

// Exits with 2, apart from the 1 used when workbooks cannot be written.
[[noreturn]] void usageError(const std::string& message) {
  std::fprintf(stderr, "make_workbooks: %s\nTry 'make_workbooks --help'.\n", message.c_str());
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> assets, out;
  bool force = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument and advances i, so the loop does not read the value as an option.
    // With "--out" as the last argument, i + 1 equals argc and the program ends with a usage
    // error.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usageError(a + " needs a value");
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    } else if (a == "--assets") {
      assets = value();
    } else if (a == "--out") {
      out = value();
    } else if (a == "--force") {
      force = true;
    } else {
      usageError("unknown option '" + a + "'");
    }
  }
  const std::filesystem::path root = assets ? std::filesystem::path(*assets) : engine::Assets::defaultRoot();
  // root matters only here, so --assets has no effect when --out is given.
  const std::filesystem::path folder = out ? std::filesystem::path(*out) : tools::ExcelConfig::excelsFolderPath(root);
  std::error_code ec;
  // A folder that already exists is not an error and leaves ec clear.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "make_workbooks: cannot make %s: %s\n", folder.string().c_str(), ec.message().c_str());
    return 1;
  }
  int failed = 0;
  for (const auto& book : tools::balanceWorkbooks()) {
    // Caught per workbook, so one failure does not stop the rest. Without --force an existing
    // workbook also lands here and counts as failed, which makes the exit status 1 even if the
    // others were written.
    try {
      tools::writeWorkbook(book, folder, force ? xlsx::WorkbookWriter::Existing::Replace : xlsx::WorkbookWriter::Existing::Refuse);
      std::printf("%s.xlsx: %zu sheet%s\n", book.name.c_str(), book.sheets.size(), book.sheets.size() == 1 ? "" : "s");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "make_workbooks: %s\n", e.what());
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
