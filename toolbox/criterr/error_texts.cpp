/*
 * Holds the wording of the critical-error box in two tables with the same index, the DOS error
 * code. MessageLine1 and MessageLine2 look up the code and add a leading blank, so the texts carry
 * none.
 */
#include "toolbox/criterr/error_texts.h"

namespace toolbox {

namespace {

const char kSpecifiedDrive[] = "The Specified Drive.";
const char kDifferentDisk[] = "Use A Different Disk";
// Stands for codes 13 and 14, whose second line stays blank.
const char kReserved[] = "<?>DOS RESERVED ERROR<?>";
const char kNoAdvice[] = "                                ";  // 32 blanks

}  // namespace

// A longer text leaves less room for the drive or device after it. "Bad Request Structure Length"
// and its leading blank take 29 of the 38 cells, so only " Writing " still fits.
const std::array<const char*, kErrorCodes> ErrorTexts = {
    "Disk Write Protected",            // 0 write-protected disk
    "Unknown Unit",                    // 1
    "Drive Not Ready",                 // 2
    "Unknown Command",                 // 3
    "Data Error (Bad CRC)",            // 4
    "Bad Request Structure Length",    // 5
    "Seek Error",                      // 6
    "Unknown Media Type",              // 7
    "Sector Not Found",                // 8
    "Printer Out Of Paper",            // 9
    "Write Error",                     // 10 write fault
    "Read Error",                      // 11 read fault
    "Error Detected While Accessing",  // 12 general failure
    kReserved,                         // 13 sharing violation
    kReserved,                         // 14 lock violation
    "Invalid Disk Change",             // 15
};

// Needs an entry for each code: a missing one would be a null pointer, which MessageLine2 would
// append as a string.
const std::array<const char*, kErrorCodes> AdviceTexts = {
    "Remove Write-Protect Tab",       // 0
    "Check System Configuration",     // 1
    "Insert Disk In Drive Properly",  // 2
    kSpecifiedDrive,                  // 3
    kDifferentDisk,                   // 4
    kSpecifiedDrive,                  // 5
    kDifferentDisk,                   // 6
    "Probable Non-DOS Disk",          // 7
    kDifferentDisk,                   // 8
    "Add Paper To The Printer",       // 9
    "Make Sure Printer Is On-Line",   // 10
    kSpecifiedDrive,                  // 11
    kSpecifiedDrive,                  // 12
    kNoAdvice,                        // 13
    kNoAdvice,                        // 14
    "Reinsert Original Disk",         // 15
};

}  // namespace toolbox
