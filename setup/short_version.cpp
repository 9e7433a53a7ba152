/*
 * Builds the title line's version text from BLG.VER, read strictly line by line, with each file
 * operation passed through IoCheck.
 */
#include "setup/short_version.h"

#include "platform/runtime/files.h"
#include "setup/launcher_state.h"
#include "toolbox/dos/dos_strings.h"

namespace setup {

using namespace toolbox;

namespace {

constexpr const char* kVersionFile = "BLG.VER";

}  // namespace

void ReadShortVersion() {
  platform::TextFile file;
  PString<3> release;
  PString<2> level;
  platform::AssignText(file, kVersionFile);
  platform::IoCheck(platform::ResetText(file, platform::dos::kAccessRead | platform::dos::kDenyNone),
                    kVersionFile);
  platform::IoCheck(platform::SkipLine(file), kVersionFile);
  platform::IoCheck(platform::ReadChars(file, release, 3), kVersionFile);
  platform::IoCheck(platform::SkipLine(file), kVersionFile);
  platform::IoCheck(platform::ReadChars(file, level, 2), kVersionFile);
  platform::IoCheck(platform::SkipLine(file), kVersionFile);
  // 4.21 and 07 give 4.2 and 07, joined to 4.207.
  ShortVersion = Concat(release, level).view();
  platform::IoCheck(platform::CloseText(file), kVersionFile);
}

}  // namespace setup
