#pragma once
// Whether the data folder can hold the game's files, asked before a run starts.
#include <string>

namespace play {

// Empty when `folder` exists (or could be made) and takes a new file; else why not.
std::string DataFolderProblem(const std::string& folder);

// The same for the data folder in use, named in `folder`; its own errors are not logged
// on top of the one line the caller prints.
std::string CurrentDataFolderProblem(std::string& folder);

}  // namespace play
