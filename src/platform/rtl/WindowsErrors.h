#pragma once
// The Windows error codes the program names, with the numbers Windows gives them. The
// file calls (FileApi.h) and the registry (RegistryApi.h) report every failure by these
// codes on every platform, and InOutError turns a file failure's code into its message.

inline constexpr int kErrorSuccess = 0;
inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorAccessDenied = 5;
inline constexpr int kErrorInvalidHandle = 6;
inline constexpr int kErrorInvalidData = 13;  // input that cannot be used as what it should be
inline constexpr int kErrorWriteFault = 29;   // an output that could not be written
inline constexpr int kErrorGenFailure = 31;  // for a failure with no closer code
inline constexpr int kErrorSharingViolation = 32;
inline constexpr int kErrorInvalidParameter = 87;
inline constexpr int kErrorDiskFull = 112;            // a write that runs out of room
inline constexpr int kErrorFilenameExcedRange = 206;  // a name longer than the file system takes
inline constexpr int kErrorMoreData = 234;
inline constexpr int kErrorBadDatabase = 1009;  // ERROR_BADDB: the settings file cannot be parsed
// ERROR_CANT_ACCESS_FILE, "the file cannot be accessed by the system": what Windows itself
// answers a program that opens a Linux FIFO or socket lying on its disks.
inline constexpr int kErrorCantAccessFile = 1920;
