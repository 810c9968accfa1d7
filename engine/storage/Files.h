#pragma once
// File helpers. Every write goes to a temporary file in the same folder, is flushed
// to disk and renamed over the target, so a crash never leaves a torn file.
// Failures are logged (engine::Debug::LogError) and reported as false / nothing.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine::Files {

// Replaces `path` whole or not at all. The folder must exist. A replaced file keeps
// its permissions. A crash mid-write leaves the old file and, at worst, a stray
// "<name>.tmp-<pid>-<n>" beside it.
bool WriteAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
bool WriteAtomic(const std::filesystem::path& path, std::string_view text);

// Whole file, or nothing. A missing file gives nothing quietly; an unreadable one,
// a folder or a file above maxBytes gives nothing and a logged error.
std::optional<std::string> ReadAll(const std::filesystem::path& path,
                                   std::uintmax_t maxBytes = 256u * 1024u * 1024u);

bool Exists(const std::filesystem::path& path);
bool IsDirectory(const std::filesystem::path& path);
bool CreateDirectories(const std::filesystem::path& path);
// Deletes a file; a missing file is not an error.
bool Delete(const std::filesystem::path& path);
// Moves a damaged file out of the way as "<name>.corrupt-N" (first free N from 1,
// never replacing an earlier one); returns the new path.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path);
// The same name for a file that stays in use: a second link to it (a copy where the
// file system has no links), so the next atomic write replaces only the original.
std::optional<std::filesystem::path> KeepCopyAside(const std::filesystem::path& path);
// Deletes, in `folder`, the temporary files WriteAtomic leaves when interrupted
// ("<target>.tmp-<pid>-<n>") whose target name `isOurTarget` accepts and whose writer
// is no longer running. Call before the first write to those targets. Returns how many.
std::size_t RemoveStrayTemps(const std::filesystem::path& folder,
                             const std::function<bool(std::string_view target)>& isOurTarget);

}  // namespace engine::Files
