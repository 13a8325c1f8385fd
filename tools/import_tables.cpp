// import_tables: turns the balance workbooks into the game's table assets.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <fmt/core.h>

#include "core/config/config_set.h"
#include "core/config/validator.h"
#include "core/config/level_check.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "tools/lib/import_check.h"
#include "tools/lib/shipped_tables.h"
#include "tools/lib/table_import.h"

namespace {

const char* kHelp = R"(Usage: import_tables [options]

Reads the workbooks in <assets>/AllExcel/Excel/ and writes the table assets in
<assets>/Resources/Release/. Without a job option every shipped table is imported and the
whole configuration is then checked.

Options:
  --assets DIR       the asset folder that holds AllExcel/ and Resources/ (default: the source
                     tree's assets/)
  --only NAME        import only the shipped table whose asset is NAME (e.g. KFC)
  --check            import in memory and report every asset that differs from the workbooks
                     or breaks the game's rules; nothing is written
  --kind K           import one sheet as table kind K (0 to 23, or its name, e.g. 肯德基升级)
  --workbook NAME    ... from the workbook NAME.xlsx
  --sheet N          ... sheet N, counted from 0 (default 0)
  --first-row R      ... data from row R, counted from 0 (default 2)
  --asset NAME       ... into the asset NAME.asset
  --help             show this help and exit

A table that fails (an empty or non-numeric number cell, a missing sheet) keeps its old asset;
the others are still imported. In every mode the imported tables are checked against the game's
rules before anything is written; when one breaks them, nothing is written. Exit status: 0 all
done, 1 some table failed, differs or breaks the rules, 2 bad options.
)";

// Ends the program with status 2 and does not return, so callers need no fallback after it. It is
// called only while the options and the job list are being settled, before any table is imported.
[[noreturn]] void usageError(const std::string& message) {
  std::fprintf(stderr, "import_tables: %s\nTry 'import_tables --help'.\n", message.c_str());
  std::exit(2);
}

// strtol stops at the first character that is not a digit, so "12x" leaves end on the x and is
// refused; empty text is refused by its own test. The upper bound also catches values too large
// for a long and keeps the cast to int exact.
int parseCount(const std::string& option, const std::string& v) {
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  if (v.empty() || *end != '\0' || n < 0 || n > 1000000) usageError(option + " wants a whole number from 0, not '" + v + "'");
  return static_cast<int>(n);
}

// A job is present only when the command line described one; without it main works from the
// shipped list, narrowed by `only` when that is set.
struct Options {
  std::optional<std::string> assets, only;
  bool check = false;
  std::optional<tools::ImportJob> job;
};

Options parse(int argc, char** argv) {
  Options o;
  tools::ImportJob job;
  job.ExcelYouXiaoHangShu = tools::kShippedFirstDataRow;
  bool kind = false, workbook = false, asset = false, anyJobOption = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i on to the value, so the loop does not read it again as an option. The next argument
    // is taken whatever it looks like: "--only --check" asks for a table named --check.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usageError(a + " needs a value");
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kHelp, stdout);
      std::exit(0);
    } else if (a == "--assets") {
      o.assets = value();
    } else if (a == "--only") {
      o.only = value();
    } else if (a == "--check") {
      o.check = true;
    } else if (a == "--kind") {
      auto k = tools::kindFromText(value());
      if (!k) usageError("--kind wants 0 to 23 or a kind's name");
      job.Shows = *k;
      kind = anyJobOption = true;
    } else if (a == "--workbook") {
      job.ExcelName = value();
      workbook = anyJobOption = true;
    } else if (a == "--sheet") {
      job.ExcelYeshu = parseCount(a, value());
      anyJobOption = true;
    } else if (a == "--first-row") {
      job.ExcelYouXiaoHangShu = parseCount(a, value());
      anyJobOption = true;
    } else if (a == "--asset") {
      job.AssetName = value();
      asset = anyJobOption = true;
    } else {
      usageError("unknown option '" + a + "'");
    }
  }
  // One job option is enough to ask for a job, so "--sheet 1" alone is refused for lack of the
  // three required ones. Sheet and first row may be left out, since they have defaults.
  if (anyJobOption) {
    if (!kind || !workbook || !asset) usageError("a job needs --kind, --workbook and --asset");
    if (o.only) usageError("--only and a job of its own do not go together");
    o.job = job;
  }
  return o;
}

}  // namespace

// Works in stages: settle the jobs, import them all in memory, check the results together, then
// write or compare them one by one, and last check the assets on disk. A table that throws adds to
// `failed` and the rest go on, while a broken rule ends the run at once.
int main(int argc, char** argv) {
  Options opt = parse(argc, argv);
  // The program reports each table itself; the log adds only its warnings and errors.
  engine::log::setConsoleLevel(engine::LogLevel::Warning);
  const std::filesystem::path root = opt.assets ? std::filesystem::path(*opt.assets) : engine::Assets::defaultRoot();
  const auto excels = tools::ExcelConfig::excelsFolderPath(root);
  const auto release = tools::ExcelConfig::assetPath(root);

  std::vector<tools::ImportJob> jobs;
  if (opt.job) {
    jobs.push_back(*opt.job);
  } else {
    for (const auto& j : tools::shippedImportJobs())
      if (!opt.only || j.AssetName == *opt.only) jobs.push_back(j);
    if (jobs.empty()) usageError("no shipped table has the asset name '" + *opt.only + "'");
  }

  // Every table is imported in memory first; nothing is written until the results, in place in
  // the configuration, pass the game's rules.
  int failed = 0;
  // Points into `jobs`, which must not grow or shrink from here on.
  struct Imported {
    const tools::ImportJob* job;
    tools::ImportResult result;
  };
  std::vector<Imported> imported;
  for (const auto& job : jobs) {
    try {
      imported.push_back({&job, tools::importForAsset(job, excels, release)});
    } catch (const std::exception& e) {
      // The failed table gets no entry in `imported`, so it is neither checked as a new result nor
      // written, and its old asset stays.
      std::fprintf(stderr, "import_tables: %s\n", e.what());
      ++failed;
    }
  }

  std::vector<tools::PlannedAsset> planned;
  // Takes addresses inside `imported`, so this waits until that vector is complete; a later
  // push_back could move its elements and leave the pointers dangling.
  for (const auto& i : imported) planned.push_back({i.job, &i.result.asset});
  const tools::ImportCheck check = tools::checkPlannedAssets(planned, root);
  for (const auto& n : check.notes) std::printf("note: %s\n", n.c_str());
  // Leaves before the writing loop, so one broken rule holds back every table of the run,
  // including those that have no problem themselves.
  if (!check.problems.empty()) {
    for (const auto& p : check.problems) std::fprintf(stderr, "import_tables: %s\n", p.c_str());
    std::fprintf(stderr, "import_tables: %zu problem%s with the game's rules; %s\n", check.problems.size(),
                 check.problems.size() == 1 ? "" : "s",
                 opt.check ? "the workbooks do not give a valid configuration" : "nothing was written");
    return 1;
  }

  for (auto& [job, result] : imported) {
    try {
      if (opt.check) {
        const auto file = release / (job->AssetName + ".asset");
        std::optional<nlohmann::json> committed;
        if (std::filesystem::exists(file)) committed = engine::Assets::parseJson(engine::Assets::readFile(file), file.string());
        // An asset that does not exist yet counts as differing. Parsed values are compared, not
        // text, so spacing and the order of keys in the file make no difference.
        if (!committed || result.asset != *committed) {
          std::printf("differs: %s (from %s.xlsx, sheet %d)\n", file.string().c_str(), job->ExcelName.c_str(), job->ExcelYeshu);
          ++failed;
        }
      } else {
        // Tables are written one at a time: when one throws here, those before it are already on
        // disk and those after it are still tried.
        tools::writeAsset(*job, release, result);
        std::printf("%s.asset: %zu rows from %s.xlsx, sheet %d\n", job->AssetName.c_str(), result.asset["dataArray"].size(),
                    job->ExcelName.c_str(), job->ExcelYeshu);
        for (const auto& n : result.notes) std::printf("  note: %s\n", n.c_str());
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "import_tables: %s\n", e.what());
      ++failed;
    }
  }

  // After a full import, the whole set must still satisfy the game's rules (the engine-edited
  // assets included, which no workbook gives).
  if (!opt.job && !opt.only && failed == 0) {
    try {
      // Made after the writing loop, so it loads the files as they are now.
      engine::Assets assets(root);
      config::validateOrThrow(config::loadConfigSet(assets));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "import_tables: %s\n", e.what());
      return 1;
    }
  }
  // The mini-game's levels are edited in the engine, not in the workbooks; every check and full
  // import makes sure each one can still be played.
  if (!opt.job && !opt.only) {
    engine::Assets assets(root);
    auto issues = config::checkShippedLevels(assets);
    for (const auto& issue : issues) std::fprintf(stderr, "import_tables: %s\n", issue.text().c_str());
    if (!issues.empty()) return 1;
  }
  // The count is folded to 1: three failed tables give the same exit status as one.
  return failed ? 1 : 0;
}
