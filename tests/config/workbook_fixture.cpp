/*
 * Packs parts given as text into a zip file through libzip, creating the folder if needed and
 * throwing a runtime_error when a step fails.
 */
#include "config/workbook_fixture.h"

#include <zip.h>

#include <stdexcept>

namespace config_test {

std::filesystem::path writeRawWorkbook(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& parts) {
  std::filesystem::create_directories(file.parent_path());
  int err = 0;
  zip_t* z = zip_open(file.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) throw std::runtime_error("cannot make " + file.string());
  for (const auto& [name, text] : parts) {
    // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so parts
    // must stay alive until then.
    zip_source_t* src = zip_source_buffer(z, text.data(), text.size(), 0);
    if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE) < 0) {
      // The archive owns the source only once zip_file_add succeeds; before that it must be freed
      // here.
      if (src) zip_source_free(src);
      zip_discard(z);
      throw std::runtime_error("cannot add " + name);
    }
  }
  if (zip_close(z) != 0) {
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    zip_discard(z);
    throw std::runtime_error("cannot write " + file.string());
  }
  return file;
}

}  // namespace config_test
