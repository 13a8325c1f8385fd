#pragma once
// The workbook editing tool: write one text into one cell, or make a workbook of empty, numbered
// sheets. It never overwrites a file: an edited workbook is written as a new file.
#include <filesystem>
#include <string>

namespace tools {

enum class EditOutcome { Done, NothingToDo };

struct ChangeExcel {
  std::string ChangeExcelName;    // workbook file name without ".xlsx"; empty does nothing
  int ChangeExcelDownNumber = 0;  // sheet, counted from 0 as the importer counts
  int H = 1;                      // row of the cell, counted from 1
  int l = 1;                      // column of the cell, counted from 1
  std::string SS;                 // the text to write
};

// Reads excelsFolder/ChangeExcelName.xlsx, sets the cell in a copy of every sheet and writes the
// copy as excelsFolder/outputName.xlsx, which must not exist yet. Cell formats are not copied.
EditOutcome changeExcel(const ChangeExcel& edit, const std::filesystem::path& excelsFolder, const std::string& outputName);

struct NewExcel {
  std::string ChangeExcelName2;  // workbook file name without ".xlsx"; empty does nothing
  int NewExcelDownNumber = 1;    // sheets to make; 1 or less makes one
  std::string NewExcelBiaoName;  // base name: sheets are base0, base1, ...
};

// Makes excelsFolder/ChangeExcelName2.xlsx; an existing workbook of that name is refused.
EditOutcome newExcel(const NewExcel& make, const std::filesystem::path& excelsFolder);

}  // namespace tools
