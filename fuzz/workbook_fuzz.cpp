// Workbooks from untrusted bytes: opened, every sheet read, and the first sheet converted as
// every table kind. Any outcome but tables or an XlsxError/ImportError is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "tools/lib/table_import.h"
#include "tools/lib/xlsx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file = [] {
    engine::log::setConsole(false);
    auto dir = std::filesystem::temp_directory_path() / ("station-workbook-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir / "Fuzz.xlsx";
  }();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    xlsx::Workbook book = xlsx::Workbook::open(file);
    for (size_t s = 0; s < book.sheetCount() && s < 4; ++s) {
      xlsx::Sheet sheet = book.sheet(s);
      if (s != 0) continue;
      for (int k = 0; k < tools::kTableKinds; ++k) {
        try {
          (void)tools::importSheet(static_cast<tools::tmpAllExcelLine>(k), sheet, 2, "Fuzz", 0);
        } catch (const tools::ImportError&) {
        }
      }
    }
  } catch (const xlsx::XlsxError&) {
  } catch (const tools::ImportError&) {
  }
  return 0;
}
