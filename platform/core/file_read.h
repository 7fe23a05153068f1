#pragma once
#include <cstddef>
#include <string>

// Reads a whole regular file of at most maxBytes into out. The file is opened without blocking
// and checked with fstat before a byte is read, so a FIFO, a device or a folder named where a
// file belongs is refused at once instead of blocking or streaming forever. False with what
// was found instead in found ("a FIFO", "a file of more than 16 MB", "nothing at that path").
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& found);

// "16 MB", "512 KB": a byte count as messages write it.
std::string DescribeBytes(size_t bytes);

// What makes an open file one that is not data (a file of /proc or /sys, which say they are
// regular and empty); empty when it is fine.
std::string SystemFileProblem(int fd);
