// SPDX-License-Identifier: MIT
// The player's folders as the XDG base directories name them: settings, pictures and the state
// the game keeps between runs, all found from one home folder.
#pragma once

#include <cstddef>
#include <filesystem>

enum FolderKind {
    FOLDER_HOME,       // $HOME, or the password database's folder for this user
    FOLDER_CONFIG,     // $XDG_CONFIG_HOME, or HOME/.config
    FOLDER_STATE,      // $XDG_STATE_HOME, or HOME/.local/state
    FOLDER_PICTURES,   // XDG_PICTURES_DIR of CONFIG/user-dirs.dirs, or HOME/Pictures
    FOLDER_KIND_COUNT
};

// What the folders are found from: each field may be null. A value that is not an absolute
// path counts as unset, as the XDG rules say.
struct FolderEnvironment {
    const char *home;          // $HOME
    const char *accountHome;   // the password database's folder, taken when HOME is no path
    const char *configHome;    // $XDG_CONFIG_HOME
    const char *stateHome;     // $XDG_STATE_HOME
};

// This process's environment now; the password database is asked only when HOME is no path.
FolderEnvironment FolderEnvironmentRead();

// The folder of that kind, without trailing slashes; empty when there is none (no home folder).
std::filesystem::path FolderFind(FolderKind kind, const FolderEnvironment &environment);

// The folder from this process's environment now.
std::filesystem::path FolderOf(FolderKind kind);

// Finds every kind once from the environment, for readers that must not look anything up: a
// signal handler takes FolderResolved. Returns 0.
int FolderResolveAll();
// The folder found by the last FolderResolveAll as a plain string, "" when none (or before it).
const char *FolderResolved(FolderKind kind);

// The folder that the text of an XDG user-dirs file names for XDG_PICTURES_DIR: the last such
// line in either form the file has, "$HOME/..." or "/...", in double quotes with backslash
// escapes, with trailing slashes dropped. Returns 0 with it in `out`, -1 when no line names one
// (or it does not fit).
int FolderUserDirsParse(const char *text, size_t length, const char *home, char *out,
                        size_t outSize);

// Makes the folder and every missing one above it, as mkdir -p; 0 when it is a folder now,
// else -1 with errno set.
int FolderMake(const std::filesystem::path &folder);

// Replaces the file at `path` with `size` bytes, or makes it, so that a reader sees the old
// text or the new one whole and a crash leaves no half file: a temporary file in the same
// folder, written, flushed to the disk and renamed over. The folder must exist. Returns 0, or
// -1 with errno set and nothing changed (the temporary file removed).
int FolderFileReplace(const std::filesystem::path &path, const void *bytes, size_t size);
