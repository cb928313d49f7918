#pragma once
// Files in one real folder (the documents folder of either backend).

#include <string>

#include "platform/Services.h"

namespace bm {

class FolderFiles : public Files {
  public:
    /// The folder is created when missing.
    explicit FolderFiles(std::string folder);
    /// Names are plain file names in the folder; a name with a path separator or ".." reads nothing.
    std::optional<std::string> Read(const std::string& name) const override;
    /// Writes name.tmp, flushes it to disk, then renames it over the target, so an interruption
    /// at any point leaves either the old file or the new one. Returns false (old file untouched)
    /// when any step fails.
    bool WriteAtomic(const std::string& name, const std::string& content) override;
    std::string Folder() const override { return folder_; }

  private:
    std::string PathOf(const std::string& name) const;
    std::string folder_;
};

/// True for a plain file name: not empty, no '/', '\\', no "." or "..".
bool IsPlainFileName(const std::string& name);

}  // namespace bm
