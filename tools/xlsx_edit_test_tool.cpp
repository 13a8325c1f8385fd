// xlsx_edit_test_tool: small edits of the balance workbooks from the command line.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "tools/lib/excel_edit.h"
#include "tools/lib/table_import.h"

namespace {

// Turns one command line into a single tools::changeExcel or tools::newExcel call. Arguments are
// first sorted into options and positional words, then the folder is settled, and the word count
// and numbers are checked before the library is called. Usage errors exit with status 2 and caught
// exceptions return 1, while an outcome other than Done prints nothing and still returns 0.
const char* kHelp = R"(Usage: xlsx_edit_test_tool [--folder DIR] set NAME SHEET ROW COLUMN TEXT --out NEWNAME
       xlsx_edit_test_tool [--folder DIR] new NAME COUNT BASENAME

set   copies the workbook NAME.xlsx to NEWNAME.xlsx with TEXT written into one cell: SHEET counts
      from 0, ROW and COLUMN from 1. NEWNAME.xlsx must not exist; the original stays as it is.
new   makes the workbook NAME.xlsx with COUNT empty sheets named BASENAME0, BASENAME1, ...
      (one sheet when COUNT is 1 or less). An existing NAME.xlsx is not overwritten.

An empty NAME does nothing. The folder is <assets>/AllExcel/Excel/ unless --folder is given.
)";

[[noreturn]] void usageError(const std::string& message) {
  std::fprintf(stderr, "xlsx_edit_test_tool: %s\nTry 'xlsx_edit_test_tool --help'.\n", message.c_str());
  std::exit(2);
}

// strtol stops at the first character it can't use, so "12x" leaves end on 'x' and is refused.
// Empty text needs its own test, since it would otherwise pass as 0. The range limit keeps the
// cast to int lossless and also catches strtol's clamped overflow results. Negative numbers pass.
int parseInt(const std::string& what, const std::string& v) {
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  if (v.empty() || *end != '\0' || n < -1000000 || n > 1000000) usageError(what + " wants a whole number, not '" + v + "'");
  return static_cast<int>(n);
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> folder, out;
  std::vector<std::string> args;
  // Options may stand before, between or after the positional words; if one is repeated, the last
  // value wins.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    } else if (a == "--folder" || a == "--out") {
      if (i + 1 >= argc) usageError(a + " needs a value");
      (a == "--folder" ? folder : out) = argv[++i];
    } else {
      args.push_back(a);
    }
  }
  if (args.empty()) usageError("say set or new");
  // The default root is looked up only when --folder is absent.
  const std::filesystem::path dir =
      folder ? std::filesystem::path(*folder) : tools::ExcelConfig::excelsFolderPath(engine::Assets::defaultRoot());
  try {
    tools::EditOutcome outcome;
    if (args[0] == "set") {
      // Six counts the command word itself plus its five operands.
      if (args.size() != 6) usageError("set wants NAME SHEET ROW COLUMN TEXT");
      tools::ChangeExcel edit{args[1], parseInt("SHEET", args[2]), parseInt("ROW", args[3]), parseInt("COLUMN", args[4]), args[5]};
      // An empty NAME gets past this check without --out, hence value_or in the call below.
      if (!edit.ChangeExcelName.empty() && !out) usageError("set wants --out NEWNAME: the original workbook is not overwritten");
      outcome = tools::changeExcel(edit, dir, out.value_or(""));
      if (outcome == tools::EditOutcome::Done) std::printf("wrote %s\n", (dir / (*out + ".xlsx")).string().c_str());
    } else if (args[0] == "new") {
      if (args.size() != 4) usageError("new wants NAME COUNT BASENAME");
      tools::NewExcel make{args[1], parseInt("COUNT", args[2]), args[3]};
      outcome = tools::newExcel(make, dir);
      if (outcome == tools::EditOutcome::Done) std::printf("wrote %s\n", (dir / (args[1] + ".xlsx")).string().c_str());
    } else {
      usageError("unknown command '" + args[0] + "'");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "xlsx_edit_test_tool: %s\n", e.what());
    return 1;
  }
  return 0;
}
