// The short version text of the title line.
#pragma once

namespace setup {

// ShortVersion := up to 3 characters of line 2 of BLG.VER and up to 2 of line 3. Missing lines give
// empty parts; a file error ends the program with the run time's report.
void ReadShortVersion();

}  // namespace setup
